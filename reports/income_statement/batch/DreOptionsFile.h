#pragma once
// `dre --options FILE`: the options of a month-end job kept in a text file, one option
// with its value per line as on the command line ("--from 01/01/2026"), `#` starting a
// comment, blank lines ignored. The file's options stand where `--options FILE` stands;
// an option given on the command line after it replaces the file's, one given before it
// and again in the file is refused (which one was meant is the user's to say).
#include <QString>
#include <QStringList>
#include <functional>

namespace income_statement {

// Checks the arguments of one option, throwing EDreUsage with the reason when they are
// not taken (unknown option, missing or malformed value).
using DreArgumentsCheck = std::function<void(const QStringList& arguments)>;

// The command line with `--options FILE` replaced by the file's options, less those the
// command line gives again after it. Throws EDreUsage naming the file, and the line when
// the fault is on one: an unreadable file, an unknown option, a bad value.
QStringList ExpandDreOptionsFile(const QStringList& commandLine, const DreArgumentsCheck& check);

}  // namespace income_statement
