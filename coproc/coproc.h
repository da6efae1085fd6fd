// The cartridge coprocessors as the core sees them: one narrow header per
// chip, gathered here so the core includes one file.
#pragma once
#include "coproc/coproc_ports.h"
#include "coproc/superfx/superfx.h"
#include "coproc/sa1/sa1.h"
#include "coproc/c4/c4.h"
#include "coproc/dsp1/dsp1.h"
#include "coproc/dsp2/dsp2.h"
#include "coproc/sdd1/sdd1.h"
#include "coproc/srtc/srtc.h"
