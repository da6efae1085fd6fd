// A GoogleTest fixture around the flat single-instruction machine.
#pragma once
#include <gtest/gtest.h>
#include "tests/support/cpu_harness.h"

class CpuFixture : public ::testing::Test {
protected:
    void SetUp() override { h.reset(); }
    CpuHarness h;
};
