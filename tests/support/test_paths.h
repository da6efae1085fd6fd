// Paths of the assembled test ROMs and of ../shared/testroms.
#pragma once
#include <string>

std::string test_rom_path(const std::string& name);
std::string public_testroms_dir();
bool public_testroms_present();
// Why the public test ROMs cannot be used, for a skip message; empty when
// their folder is there.
std::string public_testroms_missing();
