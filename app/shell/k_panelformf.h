#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TK_PanelFormF;
}

namespace zv {
class ActionList;
class TKVFormHeader;
} // namespace zv

namespace zv::shell {

// The panel host form: a small fixed dialog with a header that shows a panel of
// another form modally. "Kapat" (Esc) closes it; ActionList2 starts empty and
// receives the caller's actions while the panel is shown, so that their
// shortcuts work inside the dialog.
class TK_PanelFormF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_PanelFormF(QWidget* parent = nullptr);
    ~TK_PanelFormF() override;

    zv::TKVFormHeader* header() const;
    zv::ActionList& actionList1() const { return *m_actionList1; }
    zv::ActionList& actionList2() const { return *m_actionList2; }
    // The place below the header that holds the shown panel.
    QWidget* panelArea() const;

private:
    std::unique_ptr<Ui::TK_PanelFormF> ui;
    zv::ActionList* m_actionList1;
    zv::ActionList* m_actionList2;
};

} // namespace zv::shell
