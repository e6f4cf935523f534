/*
 * Writes host automation and kernel feedback from a second thread while the test thread keeps
 * calling each widget's update. Once the writes are done, it checks that the widgets end on the
 * last values written. A second test builds and destroys bit toggles while the host keeps writing
 * their parameter. It then checks that a fresh toggle still reads the parameter correctly.
 */
#include "ControlWidgetTestSupport.h"

#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/OnOff/BitFlagsContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"

#include "Common/SharedValue.h"

#include <atomic>
#include <thread>

using namespace test_kernel;

TEST_F (ControlWidgetTest, HostAutomationOnAnotherThreadReachesTheWidgetsAtTheirTicks)
{
    OnOffContainer toggle (dspParameter (enabledId), "Enabled", {});
    RadioContainer radio (dspParameter (modeId), "Mode", {"A", "B", "C"});
    DropdownListContainer list (dspParameter (modeId), "Mode", {"A", "B", "C"}, {});
    KnobContainer knob (dspParameter (gainId), meterParameter(), "Gain", false, {});
    LEDContainer led (meterParameter(), "Env");
    led.setTrigMode (true);
    // All five are driven through the UIContainer base, by attach and update only.
    std::vector<UIContainer*> cells{&toggle, &radio, &list, &knob, &led};
    for (auto* cell : cells)
        cell->attach (processor.treeState);

    // As a host automates from its audio thread while the kernel writes its feedback there.
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            for (int i = 0; i < 3000; ++i)
            {
                setHost ("Enabled", static_cast<float> (i % 2));
                setHost ("Mode", static_cast<float> (i % 3));
                SharedValue::store (feedback (meterId)[0], 1.0f);
                SharedValue::store (feedback (gainId)[0], static_cast<float> (i % 100) * 0.01f);
            }
            done = true;
        });
    // update runs on this thread until the writer finishes, so reads overlap writes.
    while (! done)
        for (auto* cell : cells)
            cell->update();
    // One more round after join, so the checks see the final writes and not whatever the last poll
    // caught.
    audio.join();
    for (auto* cell : cells)
        cell->update();

    // The last values: Enabled 2999 % 2 = 1, Mode 2999 % 3 = 2.
    EXPECT_TRUE (toggle.getButton().getToggleState());
    // Mode 2 selects button index 2 and the list's third entry, C.
    EXPECT_TRUE (radio.getButton (2).getToggleState());
    EXPECT_EQ (list.getShownText(), "C");
}

TEST_F (ControlWidgetTest, BitTogglesClosedWhileTheHostAutomatesTheirParameterAreNeverReachedHalfGone)
{
    // A sanitizer build sees a callback reaching a toggle whose own part is already destroyed.
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            // Cycles Steps through 0 to 7 until the main loop sets done.
            for (int i = 0; ! done.load(); ++i)
                setHost ("Steps", static_cast<float> (i % 8));
        });
    // Two hundred pairs are built, attached, updated and destroyed while the thread writes.
    for (int round = 0; round < 200; ++round)
    {
        BitFlagsContainer low (dspParameter (stepsId), "Steps", {}, 1);
        BitFlagsContainer high (dspParameter (stepsId), "Steps", {}, 4);
        low.attach (processor.treeState);
        high.attach (processor.treeState);
        low.update();
        high.update();
    }
    done = true;
    audio.join();

    // The last argument is the bit each toggle shows: 1 and 4 above, and 2 here.
    BitFlagsContainer last (dspParameter (stepsId), "Steps", {}, 2);
    last.attach (processor.treeState);
    setHost ("Steps", 6.0f);
    last.update();
    EXPECT_TRUE (last.getButton().getToggleState()) << "6 has the bit of 2";
}
