// One PDF made of several written apart (pages drawn on several threads): the pages of each
// part follow those of the part before, with their own fonts and resources. The first part
// gives the document's information, metadata and catalog. Meant for files of the Qt PDF
// writer: a classic cross-reference table, no object streams, no incremental updates.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <vector>

namespace orvalis {

// Writes the joined document to out. Throws std::runtime_error on a part it cannot read.
void JoinPdfParts(const std::vector<QByteArray>& parts, QIODevice& out);

}  // namespace orvalis
