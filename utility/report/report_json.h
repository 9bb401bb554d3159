// SPDX-License-Identifier: GPL-2.0-or-later
// The survey as one JSON object, for scripts and monitoring: zobekutl
// --report --json. The keys are described in docs/report.md; texts from the
// files (category and caller names) are UTF-8 without control bytes. The
// JSON library is reached from report_json.cc only.
#pragma once

#include <string>

#include "utility/report/directory_survey.h"

namespace zobek {

// The object, pretty-printed, ended by a line end.
std::string report_json(const DirectorySurvey& survey);

}  // namespace zobek
