#include "app/forms/developer.h"

#include "app/forms/formopen.h"
#include "app/forms/helpers.h"
#include "app/program/folders.h"
#include "app/shell/k_mesajf.h"
#include "library/controls/kvspeedbutton.h"
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/desktop/shell.h"
#include "platform/text/turkish.h"

#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>

namespace zv::forms {
namespace {

constexpr int kSqlImage = 16;
constexpr int kButtonSize = 22;

const QStringList* statementOf(QObject* object)
{
    if (auto* query = qobject_cast<zv::data::Query*>(object))
        return &query->sql();
    if (auto* dataSet = qobject_cast<zv::data::EditableDataSet*>(object))
        return &dataSet->selectSql();
    return nullptr;
}

void showStatements(const QWidget* form, zv::shell::TK_MesajF* window)
{
    if (window) {
        SqlKodGoster(form, *window);
        return;
    }
    zv::shell::TK_MesajF own;
    SqlKodGoster(form, own);
}

// A developer's computer carries the mark in its name.
bool gelistiriciBilgisayari(const QString& computerName)
{
    return zv::text::turkishUpper(computerName).contains(QLatin1String("ZOZUDOZ3"));
}

} // namespace

QString programciDosyasi()
{
    return program::ProgramDizini() + QStringLiteral("programci_dil_dosyasi.txt");
}

bool ProgramciModu(const QString& computerName, const QString& markerFile)
{
    return gelistiriciBilgisayari(computerName) && QFileInfo::exists(markerFile);
}

bool ProgramciModu()
{
    // Asked after every filtering: the marker file's place (the program's
    // folder, made when missing) is looked up only on a developer's computer.
    const QString computerName = desktop::BilgisayarAdi();
    return gelistiriciBilgisayari(computerName) && ProgramciModu(computerName, programciDosyasi());
}

QString SqlKodMetni(const QWidget* form)
{
    QStringList lines;
    if (!form)
        return {};
    const auto children = form->findChildren<QObject*>();
    for (QObject* child : children) {
        const QStringList* statement = statementOf(child);
        if (!statement)
            continue;
        lines << QString(62, u'-') << child->objectName();
        lines += *statement;
    }
    return lines.join(u'\n');
}

void SqlKodGoster(const QWidget* form, zv::shell::TK_MesajF& window)
{
    window.MesajYaz(SqlKodMetni(form));
    window.exec();
}

zv::TKvSpeedButton* SqlDugmesiEkle(QStatusBar* statusBar, zv::ImageList* images16, zv::shell::TK_MesajF* window)
{
    return SqlDugmesiEkle(ProgramciModu(), statusBar, images16, window);
}

zv::TKvSpeedButton* SqlDugmesiEkle(bool developerMode, QStatusBar* statusBar, zv::ImageList* images16,
                                   zv::shell::TK_MesajF* window)
{
    QWidget* form = statusBar ? formOf(statusBar) : nullptr;
    if (!developerMode || !form)
        return nullptr;
    const QString name = QStringLiteral("BtnSql_") + form->objectName();
    auto* button = form->findChild<zv::TKvSpeedButton*>(name);
    if (!button) {
        button = new zv::TKvSpeedButton(form);
        button->setObjectName(name);
        QObject::connect(button, &QToolButton::clicked, button,
                         [form = QPointer<QWidget>(form), window = QPointer<zv::shell::TK_MesajF>(window)] {
                             if (form)
                                 showStatements(form, window);
                         });
    }
    if (button->parentWidget() != statusBar)
        statusBar->addPermanentWidget(button);
    button->setCursor(Qt::PointingHandCursor);
    if (!images16 && anaPencere)
        images16 = &anaPencere->ImageLIST16();
    button->setImageList(images16);
    button->setImageIndex(kSqlImage);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setText(QString());
    button->setToolTip(QStringLiteral("SQL Kod Göster"));
    button->show();
    return button;
}

} // namespace zv::forms
