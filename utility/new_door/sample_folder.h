// SPDX-License-Identifier: GPL-2.0-or-later
// Where zobekutl --new-door finds the sample door directory it copies: the
// one installed with the programs, found from the running program's own
// file, so that a package installed, unpacked or moved anywhere finds its
// own sample without a path written into it.
//
// An installed tree keeps the programs in bin/ and the sample in
// share/zobek/sample beside it. A program run from the build tree it was
// built in (the build's top folder, where the programs are linked) takes
// the source's sample/ instead: that is the only place where a path of
// the build machine is used, so an installed program never reads the
// source tree.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace zobek {

struct SampleSearch {
  std::string program_path;  // the running program's file; "" unknown
  // The sample's place relative to the folder that holds the program.
  std::string from_program = "../share/zobek/sample";
  std::string build_dir;      // the top of the build tree; "" none
  std::string source_sample;  // the source's sample/ folder
};

// This build's search for the program at program_path: from_program,
// build_dir and source_sample as CMake set them.
SampleSearch this_build_sample_search(const std::string& program_path);

// The sample folder, its path resolved; "" when there is none, with
// *looked naming the place or places looked at.
std::string find_sample_folder(FileSystem& fs, const SampleSearch& search, std::string* looked);

}  // namespace zobek
