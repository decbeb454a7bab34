#pragma once

#include "library/controls/buttonedit.h"

#include <QLineEdit>
#include <QString>

namespace zv::backup {

// A folder box: a one-line edit whose button picks a folder in the system's
// folder dialog, starting at the folder typed.
class TDirectoryEdit : public ButtonEdit<QLineEdit>
{
    Q_OBJECT

public:
    explicit TDirectoryEdit(QWidget* parent = nullptr);

protected:
    void editButtonClicked() override;
};

// A file-name box: its button picks an existing file through the system's file
// dialog (filter and starting folder as set) and reports the pick.
class TFilenameEdit : public ButtonEdit<QLineEdit>
{
    Q_OBJECT

public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    QString Filter;
    QString InitialDir;

signals:
    // A file was picked in the dialog.
    void AfterDialog();

protected:
    void editButtonClicked() override;
};

} // namespace zv::backup
