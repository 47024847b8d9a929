// Command and control numbers as wx ids. wx keeps window, menu and tool ids below 0x7FFF, and
// some of the program's numbers lie above it (57600 New, 32818 Help, combo 32828, ...): they
// are folded into the allowed range by dropping the top bit, which keeps them apart from each
// other and from the small control numbers.
#pragma once

constexpr int CommandId(int aCommand)
{
    return aCommand & 0x7FFF;
}

/// The program's number back from the id of a command numbered 0x8000 or above.
constexpr int CommandOfHighId(int aId)
{
    return aId | 0x8000;
}
