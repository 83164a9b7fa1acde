// What the window tells the user about a pass over the table, in plain words.
#pragma once

#include "table/TablePass.h"
#include "table/dbf1.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Why the table could not be read at all; empty when it could. `file` is the
// table's name as the caption shows it.
QString OpenFailureText(TOpenFailure why, std::size_t headerBytes, const QString &file);
// The file's header fits no layout of a dBase table.
QString NotATableText();
// The file ends before the field descriptors its header claims.
QString HeaderCutText(std::int64_t fileBytes, std::size_t headerBytes);
// Why the load shows no table (`opened`: what OpenShared gave); empty when
// it shows one. `file`: the table's name as the caption shows it.
QString TableTroubleText(const Tdbf &dbf, bool opened, const QString &file);
// The file holds fewer records than its header claims; empty unless the pass
// just run over it found so.
QString CutShortText(const Tdbf &dbf, const PassResult &pass);
// The load stopped for want of memory after `shown` records.
QString LoadStoppedText(std::int64_t shown, std::int32_t count);
// A refresh stopped for want of memory after `done` records.
QString RefreshStoppedText(std::int64_t done, std::int32_t count);
