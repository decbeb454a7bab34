#include "app/forms/entertab.h"
#include "tests/app/forms/formstest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zv::forms;
using zv::forms::test::settle;

namespace {

// EditADI, a button edit (an edit with a focusable button inside), EditSOYADI,
// an editable combo box and EditTEL, in this tab order.
struct EnterForm
{
    QWidget window;
    QLineEdit* adi = new QLineEdit(&window);
    QLineEdit* buttonEdit = new QLineEdit(&window);
    QToolButton* button = new QToolButton(buttonEdit);
    QLineEdit* soyadi = new QLineEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    QLineEdit* tel = new QLineEdit(&window);

    EnterForm()
    {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFixedWidth(21);
        (new QHBoxLayout(buttonEdit))->addWidget(button, 0, Qt::AlignRight);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("Elektrik"), QStringLiteral("Su")});
        combo->setEditText(QStringLiteral("Doğalgaz"));
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{adi, buttonEdit, soyadi, combo, tel})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        settle();
    }

    QChar enterFrom(QWidget* control, QChar key = u'\r')
    {
        control->setFocus();
        settle();
        FormEnterTab(&window, key);
        settle();
        return key;
    }
};

TEST(EnterTabTest, EnterMovesToTheNextControlAndIsSwallowed)
{
    EnterForm form;
    struct Case
    {
        const char* name;
        QWidget* from;
        bool buttonShown;
        QWidget* to;
    };
    const Case cases[] = {
        {"plain edit", form.adi, true, form.buttonEdit},
        {"over the edit's own button", form.buttonEdit, true, form.soyadi},
        {"edit whose button is hidden", form.buttonEdit, false, form.soyadi},
        {"editable combo box", form.combo, true, form.tel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.button->setVisible(c.buttonShown);
        EXPECT_EQ(form.enterFrom(c.from), QChar());
        EXPECT_EQ(form.window.focusWidget(), c.to);
    }
}

TEST(EnterTabTest, EnterInAComboBoxWithItsListOpenKeepsTheKeyAndMovesOn)
{
    EnterForm form;
    form.combo->setFocus();
    form.combo->showPopup();
    settle();
    ASSERT_TRUE(form.combo->view()->isVisible());
    QChar key = u'\r';
    FormEnterTab(&form.window, key);
    EXPECT_EQ(key, QChar(u'\r'));
    form.combo->hidePopup();
    settle();
    EXPECT_EQ(form.window.focusWidget(), form.tel);
}

TEST(EnterTabTest, ShortcutBarSwallowsQuotesAndMovesOnWithEnter)
{
    EnterForm form;
    const std::tuple<QChar, QChar, QWidget*> cases[] = {
        {u'\'', QChar(), form.adi},
        {u'a', u'a', form.adi},
        {u'\r', QChar(), form.buttonEdit},
    };
    for (const auto& [key, out, focus] : cases) {
        SCOPED_TRACE(QString(key).toStdString());
        form.adi->setFocus();
        settle();
        QChar typed = key;
        KisayolCubuguTusu(&form.window, typed);
        settle();
        EXPECT_EQ(typed, out);
        EXPECT_EQ(form.window.focusWidget(), focus);
    }
}

} // namespace
