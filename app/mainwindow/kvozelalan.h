#pragma once

#include <QString>
#include <QStringList>

namespace zv::data {
class DataSet;
}

// The user-defined custom fields of DATA.FDB (groups in OZELALANGRUP, fields in
// OZELALANTANIM) made known to the report designer as lines of the report
// service's field list.
namespace zv::mainwindow {

// Rewrites the custom-field lines of the field list. First every line that
// names a custom field ("OZELALANTANIM_") of one of the data sets (the data
// set's name in square brackets) goes; then, for each data set in turn, every
// active field of every active group of the module is added, in the order of
// the two queries, as
//   group code "||" data set "||OZELALANTANIM_" key "|" caption "|[" data set "]"
// `grupKodlari` and `veriSetleri` go in pairs. The work is done on a copy: when
// reading the queries fails, the list stays as it was and the error passes on.
void OzelAlanlariEkle(QStringList& alanListesi, const QString& modul, const QStringList& grupKodlari,
                      const QStringList& veriSetleri, data::DataSet& grupQ, data::DataSet& alanQ);

// The field-list line of one custom field.
QString ozelAlanSatiri(const QString& grupKodu, const QString& veriSeti, double alanKodu, const QString& baslik);

} // namespace zv::mainwindow
