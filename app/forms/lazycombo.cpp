#include "app/forms/lazycombo.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace zv::forms {

namespace {

const char* const kDolduran = "zvIlkKullanimdaDolduran";

// Watches the box until its first use, fills it then and goes away.
class Dolduran : public QObject
{
public:
    Dolduran(QComboBox& kutu, QString ilkOge, std::function<QStringList()> oku)
        : QObject(&kutu)
        , m_kutu(&kutu)
        , m_ilkOge(std::move(ilkOge))
        , m_oku(std::move(oku))
    {
        setObjectName(QString::fromLatin1(kDolduran));
        kutu.installEventFilter(this);
        if (kutu.lineEdit())
            kutu.lineEdit()->installEventFilter(this);
    }

    void doldur()
    {
        QComboBox& kutu = *m_kutu;
        kutu.removeEventFilter(this);
        if (kutu.lineEdit())
            kutu.lineEdit()->removeEventFilter(this);
        const QStringList ogeler = m_oku();
        QLineEdit* satir = kutu.lineEdit();
        const QString metin = kutu.currentText();
        const int imlec = satir ? satir->cursorPosition() : 0;
        const int secimBasi = satir ? satir->selectionStart() : -1;
        const int secimBoyu = satir ? satir->selectionLength() : 0;
        {
            const QSignalBlocker sessiz(kutu);
            kutu.clear();
            kutu.addItem(m_ilkOge);
            kutu.addItems(ogeler);
            kutu.setCurrentIndex(kutu.findText(metin));
            kutu.setEditText(metin);
        }
        if (satir) {
            if (secimBasi >= 0)
                satir->setSelection(secimBasi, secimBoyu);
            else
                satir->setCursorPosition(imlec);
        }
        deleteLater();
        setParent(nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            doldur();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QComboBox> m_kutu;
    QString m_ilkOge;
    std::function<QStringList()> m_oku;
};

Dolduran* bekleyen(const QComboBox& kutu)
{
    return static_cast<Dolduran*>(kutu.findChild<QObject*>(QString::fromLatin1(kDolduran), Qt::FindDirectChildrenOnly));
}

} // namespace

void IlkKullanimdaDoldur(QComboBox& kutu, const QString& ilkOge, std::function<QStringList()> oku)
{
    if (Dolduran* eski = bekleyen(kutu))
        delete eski;
    kutu.clear();
    new Dolduran(kutu, ilkOge, std::move(oku));
}

void BekleyeniDoldur(QComboBox& kutu)
{
    if (Dolduran* dolduran = bekleyen(kutu))
        dolduran->doldur();
}

bool DoldurmaBekliyor(const QComboBox& kutu)
{
    return bekleyen(kutu) != nullptr;
}

} // namespace zv::forms
