// The NF-e document model: constructors with their defaults, Assign, and the derived texts.
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NotasFiscais.h"

#include "nfe/model/NFeR.h"
#include "platform/Cp1252.h"

// Gives the document tree its copying, its defaults and its XML loading. NFE_ASSIGN is stamped
// once for each class whose copy follows from its property list alone; the version group, the
// payments, a note and the list of notes copy by hand-written code instead. Copying a list hands
// each note to TNotaFiscal::Assign, which passes the whole tree to TNFe. Loading goes from bytes
// to text to TNFeR, which writes straight into the tree it was given.
NFE_ASSIGN(TRefNF)
NFE_ASSIGN(TRefNFP)
NFE_ASSIGN(TRefECF)
NFE_ASSIGN(TNFrefCollectionItem)
NFE_ASSIGN(TIde)
NFE_ASSIGN(TAvulsa)
NFE_ASSIGN(TenderDest)
NFE_ASSIGN(TDest)
NFE_ASSIGN(TRetirada)
NFE_ASSIGN(TEntrega)
NFE_ASSIGN(TautXMLCollectionItem)
NFE_ASSIGN(TNVECollectionItem)
NFE_ASSIGN(TAdiCollectionItem)
NFE_ASSIGN(TDICollectionItem)
NFE_ASSIGN(TdetExportCollectionItem)
NFE_ASSIGN(TrastroCollectionItem)
NFE_ASSIGN(TveicProd)
NFE_ASSIGN(TmedCollectionItem)
NFE_ASSIGN(TarmaCollectionItem)
NFE_ASSIGN(TCIDE)
NFE_ASSIGN(TICMSComb)
NFE_ASSIGN(TICMSInter)
NFE_ASSIGN(TICMSCons)
NFE_ASSIGN(Tencerrante)
NFE_ASSIGN(TComb)
NFE_ASSIGN(TProd)
NFE_ASSIGN(TICMS)
NFE_ASSIGN(TIPI)
NFE_ASSIGN(TII)
NFE_ASSIGN(TPIS)
NFE_ASSIGN(TPISST)
NFE_ASSIGN(TCOFINS)
NFE_ASSIGN(TCOFINSST)
NFE_ASSIGN(TISSQN)
NFE_ASSIGN(TICMSUFDest)
NFE_ASSIGN(TImposto)
NFE_ASSIGN(TDetCollectionItem)
NFE_ASSIGN(TICMSTot)
NFE_ASSIGN(TISSQNtot)
NFE_ASSIGN(TretTrib)
NFE_ASSIGN(TTotal)
NFE_ASSIGN(TTransporta)
NFE_ASSIGN(TretTransp)
NFE_ASSIGN(TveicTransp)
NFE_ASSIGN(TreboqueCollectionItem)
NFE_ASSIGN(TLacresCollectionItem)
NFE_ASSIGN(TVolCollectionItem)
NFE_ASSIGN(TTransp)
NFE_ASSIGN(TFat)
NFE_ASSIGN(TDupCollectionItem)
NFE_ASSIGN(TCobr)
NFE_ASSIGN(TpagCollectionItem)
NFE_ASSIGN(TobsContCollectionItem)
NFE_ASSIGN(TobsFiscoCollectionItem)
NFE_ASSIGN(TprocRefCollectionItem)
NFE_ASSIGN(TInfAdic)
NFE_ASSIGN(TExporta)
NFE_ASSIGN(TCompra)
NFE_ASSIGN(TForDiaCollectionItem)
NFE_ASSIGN(TDeducCollectionItem)
NFE_ASSIGN(TCana)
NFE_ASSIGN(TinfNFeSupl)
NFE_ASSIGN(TNFe)

QString TInfNFe::VersaoStr() const
{
    // QString::number ignores the system locale, so the separator is a point even on a Brazilian
    // machine; 3.1 gives 3.10.
    return QStringLiteral("versao=\"") + QString::number(FVersao > 0 ? FVersao : 2.0, 'f', 2) + u'"';
}

void TInfNFe::Assign(const TPersistent& Source)
{
    const auto* origem = dynamic_cast<const TInfNFe*>(&Source);
    // origem is null here, so the lines below rely on ErroDeAtribuicao not returning.
    if (!origem)
        ErroDeAtribuicao(Source);
    ID = origem->ID;
    FVersao = origem->Versao();
}

QString TveicProd::CombDescricao() const
{
    // A description's position is its code less one, so the order must stay and a new code goes at
    // the end.
    static const char* const descricoes[] = {
        "01 - ALCOOL", "02 - GASOLINA", "03 - DIESEL", "04 - GASOGENIO", "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA", "07 - ELETRICO/FONTE EXTERNA", "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL", "10 - DIESEL/GAS NATURAL COMBUSTIVEL", "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR", "13 - GASOLINA/GAS NATURAL VEICULAR", "14 - DIESEL/GAS NATURAL VEICULAR",
        "15 - GAS NATURAL VEICULAR", "16 - ALCOOL/GASOLINA", "17 - GASOLINA/ALCOOL/GAS NATURAL",
        "18 - GASOLINA/ELETRICO"};
    bool ok = false;
    // Base 10 with blanks trimmed: "2", "02" and " 02 " all give 2, which picks descricoes[1], "02
    // - GASOLINA".
    const int codigo = tpComb.trimmed().toInt(&ok);
    if (ok && codigo >= 1 && codigo <= int(std::size(descricoes)))
        return QString::fromLatin1(descricoes[codigo - 1]);
    return tpComb;
}

void TpagCollection::Assign(const TPersistent& Source)
{
    // The change is no item of the collection, so the base copy can't carry it. A source of
    // another type leaves vTroco untouched and goes on to the base class.
    if (const auto* origem = dynamic_cast<const TpagCollection*>(&Source))
        vTroco = origem->vTroco;
    TCollectionOf<TpagCollectionItem>::Assign(Source);
}

TNFe::TNFe()
{
    // These survive a load whose XML names no country; for a party abroad, replace both name and
    // code.
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
}

void TNotaFiscal::Assign(const TPersistent& Source)
{
    const auto* origem = dynamic_cast<const TNotaFiscal*>(&Source);
    if (!origem) ErroDeAtribuicao(Source);
    if (origem != this) NFe.Assign(origem->NFe);
}

void TListaNotasFiscais::Assign(const TPersistent& Source)
{
    const auto* origem = dynamic_cast<const TListaNotasFiscais*>(&Source);
    if (!origem)
        ErroDeAtribuicao(Source);
    // Without this, Clear would empty the source as well and nothing would be left to copy.
    if (origem == this)
        return;
    Clear();
    for (int i = 0; i < origem->Count(); ++i)
        Add().Assign(origem->Items(i));
}

void TNFe::SetXMLString(const QString& AValue)
{
    // The tree isn't reset first, so an object loaded twice can keep values from the earlier note.
    TNFeR leitor(*this);
    leitor.Leitor.Arquivo = AValue;
    leitor.LerXml();
}

void TNFe::SetXMLString(const QByteArray& AValue)
{
    SetXMLString(DecodeUtf8OrCp1252(AValue));
}
