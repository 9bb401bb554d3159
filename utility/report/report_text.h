// SPDX-License-Identifier: GPL-2.0-or-later
// The survey as text for the sysop's terminal or mail: zobekutl --report.
// A table of the twenty categories, the messages and their recipients, the
// names index, the deletion flags, and what the next run would do to each
// file, within 80 columns. Texts from the files are UTF-8 without control
// bytes.
#pragma once

#include <string>

#include "utility/report/directory_survey.h"

namespace zobek {

std::string report_text(const DirectorySurvey& survey);

}  // namespace zobek
