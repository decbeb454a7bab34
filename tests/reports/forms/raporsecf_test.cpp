#include "reports/forms/raporsecf.h"
#include "reports/forms/runwindows.h"

#include "reports/service/kvrapor.h"

#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "library/controls/kvformheader.h"
#include <QTemporaryDir>
#include <QTimer>

namespace zv::reports {
namespace {

// The form's widgets by their object names.
struct Widgets
{
    explicit Widgets(QWidget& form)
        : ListView1(form.findChild<QTreeWidget*>("ListView1"))
        , CheckBoxGoster(form.findChild<QCheckBox*>("CheckBoxGoster"))
        , ComboBoxPrinters(form.findChild<QComboBox*>("ComboBoxPrinters"))
        , RxSpinEditKopya(form.findChild<QSpinBox*>("RxSpinEditKopya"))
        , ButtonRaporSec(form.findChild<QPushButton*>("ButtonRaporSec"))
        , Panel2(form.findChild<QWidget*>("Panel2"))
        , KVFormHeader1(form.findChild<TKVFormHeader*>("KVFormHeader1"))
        , Kapat(form.findChild<QAction*>("Kapat"))
    {}
    QTreeWidget* ListView1;
    QCheckBox* CheckBoxGoster;
    QComboBox* ComboBoxPrinters;
    QSpinBox* RxSpinEditKopya;
    QPushButton* ButtonRaporSec;
    QWidget* Panel2;
    TKVFormHeader* KVFormHeader1;
    QAction* Kapat;
};

class SlotFormTest : public ::testing::Test
{
protected:
    // The service reaches the slot dialog through the windows handed to it.
    SlotFormTest() { installRunWindows(service); }

    QString slot(const QByteArray& text)
    {
        const QString path = dir.filePath("Ini/slot.ini");
        zv::test::writeFileBytes(path, text);
        return path;
    }
    static QStringList checked(TRaporSecF& form)
    {
        QStringList out;
        auto* list = form.findChild<QTreeWidget*>("ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << list->topLevelItem(i)->text(1);
        return out;
    }

    QTemporaryDir dir;
    TKvRapor service;
};

TEST_F(SlotFormTest, LoadsEditsAndSavesTheSlotFile)
{
    const QString path = slot("a.krd|Birinci\r\n[def]b.krd|Ikinci|ek\r\n[*]RAPORSECENEKLERINIGOSTER\r\n"
                              "[*]PRINTER=Eski Yazici\r\n[*]COPY=3\r\n");
    TRaporSecF form;
    form.setup(path, "Varsayilan.krd", &service, TRaporSecF::Mode::Settings);
    const Widgets ui(form);
    ASSERT_EQ(ui.ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(ui.ListView1->topLevelItem(0)->text(0), "Varsayilan");
    EXPECT_EQ(ui.ListView1->topLevelItem(0)->text(1), "Varsayilan.krd");
    EXPECT_EQ(ui.ListView1->topLevelItem(2)->text(0), "Ikinci|ek");
    EXPECT_EQ(checked(form), QStringList({"b.krd"}));
    EXPECT_TRUE(ui.CheckBoxGoster->isChecked());
    EXPECT_EQ(ui.ComboBoxPrinters->currentText(), "Eski Yazici");
    EXPECT_EQ(ui.RxSpinEditKopya->value(), 3);
    EXPECT_FALSE(ui.ButtonRaporSec->isVisibleTo(&form));

    // The user checks the first report: it becomes the only checked one.
    ui.ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(checked(form), QStringList({"a.krd"}));
    // Unchecking it checks it again.
    ui.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(checked(form), QStringList({"a.krd"}));
    // Item 0 cannot be removed or described.
    ui.ListView1->setCurrentItem(ui.ListView1->topLevelItem(0));
    form.kaldir();
    form.aciklama("x");
    EXPECT_EQ(ui.ListView1->topLevelItem(0)->text(0), "Varsayilan");
    ui.ListView1->setCurrentItem(ui.ListView1->topLevelItem(2));
    form.kaldir();
    const QString added = dir.filePath("c.krd");
    zv::test::writeFileBytes(added, "TPF0");
    form.ekle(added);
    form.ekle(dir.filePath("yok.krd"));
    ui.ListView1->setCurrentItem(ui.ListView1->topLevelItem(2));
    form.aciklama(QString::fromUtf8("Üçüncü"));
    ui.CheckBoxGoster->setChecked(false);
    ui.RxSpinEditKopya->setValue(2);
    form.kaydet();
    EXPECT_EQ(zv::test::readFileBytes(path),
              QByteArray("[def]a.krd|Birinci\r\n") + added.toLocal8Bit()
                  + "|\xDC\xE7\xFC"
                    "nc\xFC\r\n"
                    "[*]PRINTER=Eski Yazici\r\n[*]COPY=2\r\n");
}

TEST_F(SlotFormTest, SavingWithTheDefaultCheckedWritesNoDefLine)
{
    const QString path = dir.filePath("Yeni/Ini/bos.ini");
    TRaporSecF form;
    form.setup(path, "V.krd", &service, TRaporSecF::Mode::Settings);
    EXPECT_EQ(checked(form), QStringList({"V.krd"}));
    EXPECT_EQ(Widgets(form).RxSpinEditKopya->value(), 1);
    form.kaydet();
    EXPECT_EQ(zv::test::readFileBytes(path), QByteArray("[*]PRINTER=\r\n[*]COPY=1\r\n"));
    QString file;
    service.RaporDosyasiBul(path, "V.krd", file, false);
    EXPECT_EQ(file, "V.krd");
}

TEST_F(SlotFormTest, TwoDefLinesShowBothChecked)
{
    TRaporSecF form;
    form.setup(slot("[def]a.krd|A\r\n[def]b.krd|B\r\n"), "V.krd", &service, TRaporSecF::Mode::Settings);
    EXPECT_EQ(checked(form), QStringList({"a.krd", "b.krd"}));
}

TEST_F(SlotFormTest, ThePickerAnswersTheConfirmedReport)
{
    const QString path = slot("a.krd|A\r\n[def]b.krd|B\r\n[*]RAPORSECENEKLERINIGOSTER\r\n");
    const auto answer = [](int row, bool confirm) {
        QTimer::singleShot(0, [row, confirm] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TRaporSecF*>(w); form && form->isVisible()) {
                    const Widgets ui(*form);
                    EXPECT_EQ(ui.KVFormHeader1->title(), "Rapor Seciniz");
                    EXPECT_FALSE(ui.Panel2->isVisible());
                    EXPECT_TRUE(ui.ButtonRaporSec->isVisible());
                    ui.ListView1->setCurrentItem(ui.ListView1->topLevelItem(row));
                    if (confirm)
                        ui.ButtonRaporSec->click();
                    else
                        ui.Kapat->trigger();
                }
        });
    };
    QString file = "onceki";
    answer(1, true);
    service.RaporDosyasiBul(path, "V.krd", file, false);
    EXPECT_EQ(file, "a.krd");
    answer(2, false);
    service.RaporDosyasiBul(path, "V.krd", file, false);
    EXPECT_EQ(file, "");
}

} // namespace
} // namespace zv::reports
