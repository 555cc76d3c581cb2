// Counts every heap allocation of the process (malloc and its kin, and
// operator new), and apart those asked for by code inside the benchmark's own
// executable: the game's code is linked into it, the driver and the system
// libraries are not.
#pragma once

struct HeapCount {
    long all = 0;  // every allocation, the driver's included
    long ours = 0; // those called from the executable's own code
};

HeapCount HeapCountNow();
