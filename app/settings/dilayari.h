#pragma once

namespace zv::settings {

class TKvStorage;

// The language the user chose (the setting DIL) is not one of the declared
// settings: it is appended to the store when first set. So that the choice is
// kept across starts, a DIL found in the store's file is taken into the store
// after the file was opened.
void SeciliDiliOku(TKvStorage& store);

} // namespace zv::settings
