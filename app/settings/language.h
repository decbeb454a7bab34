#pragma once

namespace zv::translation {
class TFileSearch;
}

namespace zv::settings {

class TKvStorage;

// Points the translator at Data/Language/<DIL>.lng, the language the settings
// store names under "DIL", when that file exists; otherwise the translator keeps
// the file it has.
void DilDosyasiAyarla(zv::translation::TFileSearch& translator, const TKvStorage& store);

} // namespace zv::settings
