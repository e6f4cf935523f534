#include "ControlWidgetTestSupport.h"

#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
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
    while (! done)
        for (auto* cell : cells)
            cell->update();
    audio.join();
    for (auto* cell : cells)
        cell->update();

    // The last values: Enabled 2999 % 2 = 1, Mode 2999 % 3 = 2.
    EXPECT_TRUE (toggle.getButton().getToggleState());
    EXPECT_TRUE (radio.getButton (2).getToggleState());
    EXPECT_EQ (list.getShownText(), "C");
}
