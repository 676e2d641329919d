#pragma once

#include "platform/dbui/DBGridColumn.h"
#include "shell/FolderListState.h"
#include "shell/FolderTreeBinding.h"
#include "shell/Settings.h"

#include <QList>
#include <QString>

class QPainter;

namespace qb {

// A control of the window: its objectName and its hint.
struct NamedControl {
    const char *name;
    const char *hint;
};

// Everything that differs between the windows built on FolderListWindow: their table and
// folders, the names and hints of their controls, their texts, indexes and pictures.
struct FolderListDescription {
    FolderTreeDescription folders;

    // Names of the window's parts.
    const char *sourceName;
    const char *bodyName;
    const char *coolBarName;
    const char *toolBarName;
    const char *navPanelName;
    const char *navigatorName;
    const char *findEditName;
    const char *indexPanelName;
    const char *indexBarName;
    const char *leftPanelName;
    const char *leftSplitterName;
    const char *splitterName;
    const char *treeMenuName;
    NamedControl treeNewItem;
    NamedControl treeDeleteItem;
    const char *gridName;
    const char *gridMenuName;
    NamedControl gridAddItem;
    NamedControl gridDeleteItem;
    QList<DBGridColumn> columns;

    // The tool bar, left to right; a print button without a name is left out.
    NamedControl newFolderButton;
    NamedControl deleteFolderButton;
    NamedControl newRecordButton;
    NamedControl deleteRecordButton;
    NamedControl moveButton;
    NamedControl printButton;
    NamedControl sortAscendingButton;
    NamedControl sortDescendingButton;
    NamedControl createBookmarkButton;
    NamedControl gotoBookmarkButton;
    // The record's picture, under the plus and the cross of New and Delete.
    void (*drawRecord)(QPainter &);

    const char *deleteQuestion;     // "Delete selected contact?"
    const char *stateLine;          // "Contacts: %1 rec."
    QString ascendingIndex;
    QString descendingIndex;
    QString letterIndex;            // the index the letter bar searches; empty: the sort index
    FolderListRules rules;

    // Panel sizes kept in the settings; without a stored tree height the tree starts 100 high.
    int Settings::*leftWidth;
    int Settings::*treeHeight = nullptr;
};

} // namespace qb
