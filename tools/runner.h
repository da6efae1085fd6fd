// The headless run: load a ROM image and run it for a number of frames.
#pragma once
