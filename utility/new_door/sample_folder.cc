// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/new_door/sample_folder.h"

#if !defined(ZOBEK_SAMPLE_FROM_PROGRAM) || !defined(ZOBEK_BUILD_DIR) || \
    !defined(ZOBEK_SOURCE_SAMPLE)
#error "CMakeLists.txt sets where the sample door directory is found"
#endif

namespace zobek {

namespace {

// The resolved folder at path, or "".
std::string folder_at(FileSystem& fs, const std::string& path) {
  const std::string resolved = fs.real_path(path);
  return !resolved.empty() && fs.is_folder(resolved) ? resolved : "";
}

}  // namespace

SampleSearch this_build_sample_search(const std::string& program_path) {
  SampleSearch search;
  search.program_path = program_path;
  search.from_program = ZOBEK_SAMPLE_FROM_PROGRAM;
  search.build_dir = ZOBEK_BUILD_DIR;
  search.source_sample = ZOBEK_SOURCE_SAMPLE;
  return search;
}

std::string find_sample_folder(FileSystem& fs, const SampleSearch& search, std::string* looked) {
  if (search.program_path.empty()) {
    *looked = "nowhere: the program's own location is not known";
    return "";
  }
  const std::string program_folder = folder_of(search.program_path);
  const std::string installed = program_folder + "/" + search.from_program;
  *looked = installed;
  std::string found = folder_at(fs, installed);
  if (!found.empty()) return found;

  // Both folders are resolved before they are compared, so two spellings of one place still match.
  // An unset or unresolvable build folder gives an empty string, which is tested first so that it
  // can match nothing.
  const std::string build_dir = search.build_dir.empty() ? "" : fs.real_path(search.build_dir);
  if (!build_dir.empty() && fs.real_path(program_folder) == build_dir) {
    *looked += " and " + search.source_sample;
    found = folder_at(fs, search.source_sample);
  }
  return found;
}

}  // namespace zobek
