// The documents loaded for one operation: an ordered list of NF-e models, each in an item
// of its own (item.NFe), filled by whoever reads the files and read from the first to the
// last by the routines that record them (the XML imports of the data layer).
//
// The NF-e component's collection (TNotasFiscais, nfe/transmission/ZUZuNFeNotasFiscais.h)
// is such a list whose items are whole documents with their XML texts; CriarItem gives each
// list its own kind of item.
#pragma once

#include <memory>

#include "nfe/model/DocumentoNFe.h"

class TNotaFiscal : public TCollectionItem {
public:
    TNFe NFe;
    // Copies the model.
    void Assign(const TPersistent& Source) override;
};

class TListaNotasFiscais : public TCollection {
public:
    TListaNotasFiscais() = default;

    // A new item with its class's defaults, appended.
    TNotaFiscal& Add() { return static_cast<TNotaFiscal&>(InsertItem(Count(), CriarItem())); }
    // A new item put at Index (0 to Count); EListError outside that range.
    TNotaFiscal& Insert(int Index) { return static_cast<TNotaFiscal&>(InsertItem(Index, CriarItem())); }
    TNotaFiscal& Items(int Index) { return static_cast<TNotaFiscal&>(Item(Index)); }
    const TNotaFiscal& Items(int Index) const { return static_cast<const TNotaFiscal&>(Item(Index)); }

    // The receiver emptied, then one new item per source item, in order, with its model.
    void Assign(const TPersistent& Source) override;

protected:
    virtual std::unique_ptr<TNotaFiscal> CriarItem() { return std::make_unique<TNotaFiscal>(); }
};
