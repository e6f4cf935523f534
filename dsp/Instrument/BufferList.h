#pragma once

/** The channels of one bus for the current block: left, then right (a mono bus uses the first). */
struct BufferList
{
    float* channels[2] = {nullptr, nullptr};
};
