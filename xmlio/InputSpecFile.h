// The input specification file (".INP"): one TInputObject with its three category lists.
#pragma once

#include <string>

#include "xmlio/XmlReader.h"

namespace orvalis {

class TErrorLog;
class TInputObject;
class TUserPrompts;

// Writes the whole specification; the file appears only when complete. Throws TXmlFileError.
void SaveInputXML(const TInputObject& input, const std::string& fileName);

// Reads a specification into `input`: throws TXmlFileError, changing nothing, when the file
// cannot be opened; otherwise resets `input` to its defaults with empty category lists and
// applies the file. A file that is not read completely is reported through `prompts` and, with
// its parser error, in `errorLog`; what was applied before the fault stays.
TXmlReadOutcome LoadInputXML(TInputObject& input, const std::string& fileName, TUserPrompts& prompts,
                             const TXmlReadLimits& limits = {}, TErrorLog* errorLog = nullptr);

// The load and save commands of the input specification: loading resets to the defaults first
// and, when a file is named, takes the category bands only from the file.
TXmlReadOutcome LoadFromFile(TInputObject& input, const std::string& fileName, TUserPrompts& prompts,
                             TErrorLog* errorLog = nullptr);
void SaveToFile(const TInputObject& input, const std::string& fileName);

}  // namespace orvalis
