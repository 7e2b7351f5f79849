// The persistent-object and collection classes of the class library, rebuilt small: a
// persistent object copies another of its class with Assign; a collection owns its items,
// keeps them in insertion order and hands them out by a zero-based index.
//
//   TPersistent          Assign (the base refuses every source: EConvertError naming both
//                        classes), ClassName.
//   TCollectionItem      an item knows its collection and its index.
//   TCollection          Count, Clear, Delete; an index out of range raises EListError.
//   TCollectionOf<Item>  the typed collection: Add, Insert, Items(i), and Assign (the
//                        receiver emptied, then one new item per source item, in order,
//                        each filled by the item's own Assign).
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/Exceptions.h"

// An index outside a list.
class EListError : public EKorva {
public:
    using EKorva::EKorva;
};

class TPersistent {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
    virtual ~TPersistent() = default;

    // Copies Source into this object. A class that can copy another overrides it; the base
    // refuses every source with ErroDeAtribuicao.
    virtual void Assign(const TPersistent& Source);
    // The class's own name ("TIde").
    QString ClassName() const;
    // EConvertError "Não é possível atribuir <class of Source> a <class of this>."
    [[noreturn]] void ErroDeAtribuicao(const TPersistent& Source) const;
};

class TCollection;

class TCollectionItem : public TPersistent {
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return FCollection; }
    // The zero-based position in its collection; -1 for an item outside any collection.
    int Index() const;

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

class TCollection : public TPersistent {
public:
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    ~TCollection() override;

    int Count() const { return int(FItems.size()); }
    void Clear();
    // Frees the item at Index; EListError when there is none.
    void Delete(int Index);

protected:
    TCollection() = default;
    TCollectionItem& InsertItem(int Index, std::unique_ptr<TCollectionItem> item);
    // The item at Index; EListError when there is none.
    TCollectionItem& Item(int Index) const;

private:
    friend class TCollectionItem;
    void VerificaIndice(int Index, int limite) const;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
};

template <class T>
class TCollectionOf : public TCollection {
public:
    using TItem = T;
    TCollectionOf() = default;

    // A new item with its class's defaults, appended.
    T& Add() { return static_cast<T&>(InsertItem(Count(), std::make_unique<T>())); }
    // A new item put at Index (0 to Count); EListError outside that range.
    T& Insert(int Index) { return static_cast<T&>(InsertItem(Index, std::make_unique<T>())); }
    T& Items(int Index) { return static_cast<T&>(Item(Index)); }
    const T& Items(int Index) const { return static_cast<const T&>(Item(Index)); }

    void Assign(const TPersistent& Source) override
    {
        const auto* origem = dynamic_cast<const TCollectionOf*>(&Source);
        if (!origem)
            ErroDeAtribuicao(Source);
        if (origem == this)
            return;
        Clear();
        for (int i = 0; i < origem->Count(); ++i)
            Add().Assign(origem->Items(i));
    }
};
