/*
 * Executes a list of statements in one transaction and copies their rows into plain values, which
 * outlive the queries and can be handed to another thread.
 */
#include "app/lists/analysisread.h"

#include "app/forms/listfill.h"

#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/fb/attachment.h"
#include "platform/fb/transaction.h"

namespace zv::lists {

QVariant SonucTablosu::deger(const QVector<QVariant>& satir, const QString& alan) const
{
    // Names are compared with upper and lower case distinct; an unknown one gives -1. A row
    // shorter than the list of names also yields an invalid value.
    const qsizetype sira = alanlar.indexOf(alan);
    return sira < 0 || sira >= satir.size() ? QVariant() : satir.at(sira);
}

std::vector<SonucTablosu> analizOku(fb::Attachment& db, const QStringList& sorgular)
{
    std::vector<SonucTablosu> sonuclar;
    // One snapshot for all the statements: what one of them counts, the others
    // count too.
    fb::Transaction tr(
        db, fb::TransactionOptions{.isolation = fb::TransactionOptions::Isolation::Concurrency, .readOnly = true});
    for (const QString& sorgu : sorgular) {
        SonucTablosu tablo;
        const std::unique_ptr<data::Query> satirlar = forms::YeniSorgu(sorgu, tr, true);
        for (int i = 0; i < satirlar->fieldCount(); ++i)
            tablo.alanlar << satirlar->field(i).name();
        for (; !satirlar->eof(); satirlar->next()) {
            QVector<QVariant> satir;
            satir.reserve(satirlar->fieldCount());
            for (int i = 0; i < satirlar->fieldCount(); ++i)
                satir.append(satirlar->field(i).value());
            tablo.satirlar.push_back(std::move(satir));
        }
        // A statement without rows still adds its table, so the table at index 2 belongs to the
        // third statement.
        sonuclar.push_back(std::move(tablo));
    }
    tr.commit();
    return sonuclar;
}

} // namespace zv::lists
