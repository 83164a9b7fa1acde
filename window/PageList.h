// The list of code pages beside the switches: every page, grouped by script
// so that a person finds theirs, the group headings not to be chosen, and a
// page found by typing its number or name into the list.
#pragma once

#include "text/CodePage.h"

#include <QString>

#include <optional>

class QComboBox;

// Fills the list: the groups in order, each a heading and its pages, each
// page's item holding the page as its data.
void FillPageList(QComboBox *list);

// The item of the page in the list, or -1.
int PageListIndex(const QComboBox *list, CodePage page);
// The page of the list's item, or false for a heading or no item.
bool PageAt(const QComboBox *list, int index, CodePage &page);

// The first page of the list a typed text names by the start of its number
// or name ("1253", "koi8", "big5", "shift"), ignoring letter case, blanks and
// hyphens; -1 for none.
int FindPageItem(const QComboBox *list, const QString &typed);
// The page the list would find by that text, without a list: for a start
// without a window.
std::optional<CodePage> PageAsTyped(const QString &typed);
