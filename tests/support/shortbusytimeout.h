#pragma once

// How long the stores of the tests wait for another program's lock: long enough for a lock that
// is about to go, short enough that a test of a stuck lock does not wait seconds.
constexpr int ShortBusyTimeoutMs = 200;
