// What the window tells the user about a pass over the table, in plain words.
#pragma once

#include "table/TablePass.h"
#include "table/dbf1.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Why the table could not be read at all; empty when it could. `file` is the
// table's name as the caption shows it; `readErrno`, the system's error of a
// failed read.
QString OpenFailureText(TOpenFailure why, std::size_t headerBytes, const QString &file,
                        int readErrno = 0);
// The file's header fits no layout of a dBase table.
QString NotATableText();
// The file ends before the field descriptors its header claims.
QString HeaderCutText(std::int64_t fileBytes, std::size_t headerBytes);
// The header of a known kind of table holds sizes no table can have.
QString HeaderDamagedText(std::uint16_t headerSize, std::uint16_t recordSize);
// Why the load shows no table (`opened`: what OpenShared gave); empty when
// it shows one. `file`: the table's name as the caption shows it.
QString TableTroubleText(const Tdbf &dbf, bool opened, const QString &file);
// The file holds fewer records than its header claims; empty unless the pass
// just run over it found so.
QString CutShortText(const Tdbf &dbf, const PassResult &pass);
// The system failed a read of the records after `rows` of them (`refresh`:
// the rows below keep what they showed); empty unless the pass's reader
// ended on such a read.
QString ReadErrorText(const Tdbf &dbf, const PassResult &pass, bool refresh);
// The header's record count is wrong; the rows are the records the file holds.
QString CountWrongText(std::int32_t count, std::int32_t held);
// The file changed while the pass read it.
QString ChangedWhileReadText();
// The load stopped for want of memory after `shown` records.
QString LoadStoppedText(std::int64_t shown, std::int32_t count);
// A refresh stopped for want of memory after `done` records.
QString RefreshStoppedText(std::int64_t done, std::int32_t count);
