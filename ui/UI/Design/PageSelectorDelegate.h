#pragma once

/** Hears which page the user picked. */
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;
    virtual void onPageSelected (int pageIndex) = 0;
};
