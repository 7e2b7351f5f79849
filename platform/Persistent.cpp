// Persistent objects and collections.
#include "platform/Persistent.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "platform/Formats.h"

void TPersistent::Assign(const TPersistent& Source)
{
    ErroDeAtribuicao(Source);
}

QString TPersistent::ClassName() const
{
    // typeid on a polymorphic object gives its dynamic type, so a call made through a base
    // reference still names the derived class.
    const char* nome = typeid(*this).name();
    int status = 0;
    char* legivel = abi::__cxa_demangle(nome, nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used. The text is copied into r before the
    // malloc'd buffer is freed.
    const QString r = QString::fromLatin1(status == 0 && legivel ? legivel : nome);
    std::free(legivel);
    return r;
}

void TPersistent::ErroDeAtribuicao(const TPersistent& Source) const
{
    throw EConvertError(QStringLiteral("Não é possível atribuir %1 a %2.").arg(Source.ClassName(), ClassName()));
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& itens = FCollection->FItems;
    for (size_t i = 0; i < itens.size(); ++i)
        if (itens[i].get() == this)
            return int(i);
    return -1;
}

TCollection::~TCollection() = default;

void TCollection::VerificaIndice(int Index, int limite) const
{
    // limite is exclusive. Delete and Item pass Count(), InsertItem passes Count() + 1: with 3
    // items, index 3 is valid only for inserting, where it appends.
    if (Index < 0 || Index >= limite)
        throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
}

void TCollection::Clear()
{
    FItems.clear();
}

void TCollection::Delete(int Index)
{
    VerificaIndice(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

TCollectionItem& TCollection::InsertItem(int Index, std::unique_ptr<TCollectionItem> item)
{
    VerificaIndice(Index, Count() + 1);
    // Set before the move, since item is null afterwards. Index() depends on this pointer to find
    // the list to search.
    item->FCollection = this;
    return **FItems.insert(FItems.begin() + Index, std::move(item));
}

TCollectionItem& TCollection::Item(int Index) const
{
    VerificaIndice(Index, Count());
    return *FItems[size_t(Index)];
}
