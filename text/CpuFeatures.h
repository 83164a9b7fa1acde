// Which wide instructions the processor running the program has: the text
// loops take a 64-byte path where it has them and a portable one elsewhere.
#pragma once

// 64-byte byte permutes: AVX-512 F, BW and VBMI.
bool CpuHasBytePermutes();
