// The documents loaded for one operation: an ordered list of NF-e models, each in an item
// of its own (item.NFe), filled by whoever reads the files and read from the first to the
// last by the routines that record them (the XML imports of the data layer).
#pragma once

#include "nfe/model/pcnNFe.h"

class TNotaFiscal : public TCollectionItem {
public:
    TNFe NFe;
    void Assign(const TPersistent& Source) override;
};

class TNotasFiscais : public TCollectionOf<TNotaFiscal> {};
