/*
 * Works out the taxes and totals of a note from its current inputs. Reading a computed item value
 * finds the owning note through the QObject parent, gathers its charges, regime and state rates
 * into one TContexto and runs calcular, where later amounts build on earlier ones. The note totals
 * sum those results over the item list, with rates taken from a state table built at compile time.
 * An item can be freed by its list or by its owning note, so it keeps a back pointer to the list,
 * and the two must stay in step. The parties, the charges and the whole item list must be in place
 * before shares and totals are read.
 */
#include "sales/taxes/UClsCalcNF.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace UClsCalcNF {

namespace {

// Amounts are worked out on the ten-thousandths in the x87 extended format (64-bit
// mantissa), the precision the stored notes were computed with.
static_assert(LDBL_MANT_DIG >= 64, "the tax model needs an extended-precision long double");

// The nearest whole number of ten-thousandths, an exact half going to the even neighbour.
int64_t arredondaPar(long double v)
{
    // Converting a NaN or an out-of-range value to int64_t is undefined, so these are rejected
    // before the cast. The bounds also leave room for the increment below.
    if (!std::isfinite(v) || v >= 9223372036854775807.0L || v <= -9223372036854775808.0L)
        throw std::overflow_error("Valor monetário fora da faixa permitida");
    // Floor goes towards minus infinity, so the remainder lies in [0, 1) for negative amounts too.
    // For -2.5 the floor is -3 and the remainder 0.5; -3 is odd, so the result is -2.
    const long double piso = std::floor(v);
    const long double resto = v - piso;  // exact: both lie within one mantissa
    int64_t n = int64_t(piso);
    if (resto > 0.5L || (resto == 0.5L && (n % 2 != 0)))
        ++n;
    return n;
}

// Amount x factor, rounded once to four decimals.
Money multiplica(Money valor, double fator)
{
    // The raw value already counts ten-thousandths, so the product is in the same unit and needs
    // no rescaling: 10,00 is raw 100000, and times 0.3333 it rounds to raw 33330, that is 3,3330.
    return Money::fromRaw(arredondaPar(static_cast<long double>(valor.raw()) * static_cast<long double>(fator)));
}

// ---- states ----

constexpr int NumEstados = 27;
// The position in this list is the state's index everywhere: in CodigosIBGE, in both dimensions of
// the rate table and in the result of CodEstado. The order is not strictly alphabetical (AM stands
// before AP, MT before MS), and sorting it would shift all of these.
constexpr const char* SiglasEstados[NumEstados] = {
    "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
    "PB", "PR", "PE", "PI", "RN", "RS", "RJ", "RO", "RR", "SC", "SP", "SE", "TO"};
// Parallel to SiglasEstados: entry i is the code of state i, so the two lists must be changed
// together.
constexpr qint16 CodigosIBGE[NumEstados] = {
    12, 27, 13, 16, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
    25, 41, 26, 22, 24, 43, 33, 11, 14, 42, 35, 28, 17};

// Compares exactly two characters, so both arguments must have at least two. Being constexpr, it
// can be used while the rate table is built by the compiler.
constexpr bool mesmaSigla(const char* a, const char* b)
{
    return a[0] == b[0] && a[1] == b[1];
}

constexpr bool internaDezoito(const char* uf)
{
    return mesmaSigla(uf, "MG") || mesmaSigla(uf, "PR") || mesmaSigla(uf, "RJ") || mesmaSigla(uf, "SP");
}

// South and south-east without ES: their sales to the other states pay 7 %.
constexpr bool grupoSulSudeste(const char* uf)
{
    return mesmaSigla(uf, "MG") || mesmaSigla(uf, "PR") || mesmaSigla(uf, "RS") || mesmaSigla(uf, "RJ")
        || mesmaSigla(uf, "SC") || mesmaSigla(uf, "SP");
}

using TabelaAliquotas = std::array<std::array<qint8, NumEstados>, NumEstados>;

// The same-state case is tested first; without it the diagonal would fall through to 12. After it,
// a sale from the south and south-east group to a state outside it gets 7 and the rest get 12: SP
// to BA 7, BA to SP 12, SP to RJ 12, SP to SP 18.
constexpr TabelaAliquotas montaTabela()
{
    TabelaAliquotas t{};
    for (int o = 0; o < NumEstados; ++o) {
        for (int d = 0; d < NumEstados; ++d) {
            const char* uo = SiglasEstados[o];
            const char* ud = SiglasEstados[d];
            if (o == d)
                t[o][d] = internaDezoito(uo) ? 18 : 17;
            else if (grupoSulSudeste(uo) && !grupoSulSudeste(ud))
                t[o][d] = 7;
            else
                t[o][d] = 12;
        }
    }
    return t;
}

// Rows: origin; columns: destination, both in the order of SiglasEstados.
constexpr TabelaAliquotas AliquotasICMS = montaTabela();

// These checks pin both the rates and the positions of SP (24), RS (19) and ES (7), so a reordered
// state list that moves them stops the build instead of silently giving wrong rates.
static_assert(AliquotasICMS[24][24] == 18, "SP internal");
static_assert(AliquotasICMS[19][19] == 17, "RS internal");
static_assert(AliquotasICMS[24][7] == 7, "SP to ES");
static_assert(AliquotasICMS[7][24] == 12, "ES to SP");

int indiceEstado(const QString& uf)
{
    // The length test comes first because the two at() calls below need both characters to exist.
    if (uf.size() != 2)
        return -1;
    const char16_t a = uf.at(0).unicode();
    const char16_t b = uf.at(1).unicode();
    for (int i = 0; i < NumEstados; ++i)
        if (a == char16_t(SiglasEstados[i][0]) && b == char16_t(SiglasEstados[i][1]))
            return i;
    return -1;
}

// Only the origin is checked here; callers must pass a valid destination whenever the origin is
// valid. The one-argument overload passes the same index twice, so a failed lookup (-1, -1) is
// caught by this test.
double aliquotaPorIndice(int origem, int destino)
{
    if (origem < 0)
        return 0;
    return AliquotasICMS[origem][destino];
}

// For these situations calcular leaves the own-operation base and ICMS at 0. A code not listed,
// such as cst10 or cst90, gets both.
bool semOperacaoPropria(TCST_ICMS cst)
{
    switch (cst) {
    case cst30: case cst40: case cst41: case cst50: case cst51: case cst60:
        return true;
    default:
        return false;
    }
}

// ReducaoICMS takes effect only for these three situations; on an item with another one a
// filled-in reduction is ignored.
bool baseReduzida(TCST_ICMS cst)
{
    return cst == cst20 || cst == cst70 || cst == cst90;
}

// cst30 is deliberately absent although semOperacaoPropria lists it: such an item has no ICMS of
// its own but does have substitution, so nothing is deducted from its ICMS-ST.
bool semSubstituicao(TCST_ICMS cst)
{
    switch (cst) {
    // CST 60: the substitution was withheld earlier in the chain and is not charged again.
    case cst00: case cst20: case cst40: case cst41: case cst50: case cst51: case cst60:
        return true;
    default:
        return false;
    }
}

// Sum of amounts kept in a double, then rounded once to four decimals.
class SomaDupla {
public:
    void add(Money m)
    {
        // The addition is made in extended precision but narrowed to double after each item, so
        // binary residue can build up along the list. The rounding in valor() removes it: 0.1 +
        // 0.2 is held as slightly more than 0.3 and comes out as 0,3000.
        soma_ = double(static_cast<long double>(soma_) + static_cast<long double>(m.raw()) / 10000.0L);
    }
    Money valor() const { return Money::fromRaw(arredondaPar(static_cast<long double>(soma_) * 10000.0L)); }

private:
    double soma_ = 0;
};

} // namespace

const char* ECalcNFConversaoInvalida::what() const noexcept
{
    return "Conversão de tipo inválida: o objeto não pertence a uma nota fiscal";
}

ECalcNFEstadoDesconhecido::ECalcNFEstadoDesconhecido(const QString& estado)
    : EKorva(QStringLiteral("Atenção...\rA UF do destinatário \"%1\" não é um estado brasileiro: o ICMS não pode ser calculado.\r"
                            "Informe no cadastro a sigla do estado (ou EX para o exterior).")
                 .arg(estado)),
      estado_(estado)
{
}

// ---- TEstados ----

bool TEstados::EhEstado(const QString& pEstado)
{
    return indiceEstado(pEstado) >= 0;
}

double TEstados::AliquotaInterEstadual(const QString& pEstadoOrigem, const QString& pEstadoDestino)
{
    // The origin is looked up before the destination, so an unknown origin gives 0 even when the
    // destination is unknown too. The exception is reached only from a valid origin.
    const int origem = indiceEstado(pEstadoOrigem);
    if (origem < 0)
        return 0;
    const int destino = indiceEstado(pEstadoDestino);
    if (destino >= 0)
        return aliquotaPorIndice(origem, destino);
    // Goods leaving the country carry no ICMS of the operation.
    if (pEstadoDestino == QLatin1String("EX"))
        return 0;
    throw ECalcNFEstadoDesconhecido(pEstadoDestino);
}

double TEstados::AliquotaInterEstadual(const QString& pEstadoOrigem)
{
    // One index used as row and column reads the table's diagonal. Unlike the two-state overload,
    // this one does not raise for an unknown state.
    const int i = indiceEstado(pEstadoOrigem);
    return aliquotaPorIndice(i, i);
}

qint16 TEstados::CodEstado(const QString& pEstado)
{
    const int i = indiceEstado(pEstado);
    // 0 is also the position of AC, so the result alone cannot tell AC from an unknown text;
    // EhEstado can.
    return qint16(i < 0 ? 0 : i);
}

qint16 TEstados::CodIBGEEstado(const QString& pEstado)
{
    const int i = indiceEstado(pEstado);
    // 0 is not among the codes in CodigosIBGE, so here it identifies an unknown state
    // unambiguously.
    return i < 0 ? qint16(0) : CodigosIBGE[i];
}

// ---- TFuncoes ----

Money TFuncoes::Percentual(double pPercentual, Money pValor)
{
    // Only the base is tested; a negative percentage on a positive base gives a negative amount.
    if (pValor.raw() <= 0)
        return Money();
    // The product is formed before the division so that there is a single rounding at the end. 18
    // % of 100,00 is 1000000 x 18 / 100 = 180000, that is 18,0000; 5 % of 0,0030 is 1.5
    // ten-thousandths and goes to the even 0,0002.
    const long double produto = static_cast<long double>(pValor.raw()) * static_cast<long double>(pPercentual);
    return Money::fromRaw(arredondaPar(produto / 100.0L));
}

Money TFuncoes::RetornaPercentual(Money pValorTotal, Money pValor)
{
    // The total comes first in the parameter list, and this test keeps it from being a zero
    // divisor. 10,00 of a total of 30,00 gives 33,3333.
    if (pValorTotal.raw() <= 0)
        return Money();
    // pValor / pValorTotal x 100, exact up to the one rounding.
    return pValor.mul(100LL).div(pValorTotal, Rounding::HalfEven);
}

// ---- list elements and lists ----

TElementoListaNF::~TElementoListaNF()
{
    // Reached with FLista set when something other than the list frees the element, for example
    // its owning note. Clear and removeElemento reset FLista beforehand, so the list is not
    // searched during their own deletes.
    if (FLista)
        FLista->desanexar(this);
}

TListaNFBase::~TListaNFBase()
{
    Clear();
}

void TListaNFBase::Clear()
{
    // The elements are moved to a local vector first, so the list is already empty while the
    // destructors run. Deleting a QObject also takes it off its parent's children, so the owning
    // note does not free it a second time.
    std::vector<TElementoListaNF*> elementos;
    elementos.swap(FElementos);
    for (TElementoListaNF* e : elementos) {
        e->FLista = nullptr;
        delete e;
    }
}

void TListaNFBase::aceitar(TElementoListaNF* e) const
{
    // Runs before the list is touched, so a rejected element leaves it unchanged. The back pointer
    // alone is enough to detect an element held by this list or by another one.
    if (!e)
        throw std::invalid_argument("Elemento vazio não pode ser incluído na lista da nota");
    if (e->FLista)
        throw std::invalid_argument("O elemento já pertence a uma lista da nota e não pode ser incluído de novo");
}

int TListaNFBase::appendElemento(TElementoListaNF* e)
{
    aceitar(e);
    FElementos.push_back(e);
    // The back pointer is set only after the vector has taken the element; if push_back throws,
    // the element is not marked as belonging to a list.
    e->FLista = this;
    return Count() - 1;
}

void TListaNFBase::insertElemento(int Index, TElementoListaNF* e)
{
    // An index equal to Count() is allowed and appends. Elements from Index onwards move up by
    // one.
    if (Index < 0 || Index > Count())
        throw std::out_of_range(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index).toStdString());
    aceitar(e);
    FElementos.insert(FElementos.begin() + Index, e);
    e->FLista = this;
}

int TListaNFBase::indexOfElemento(const TElementoListaNF* e) const
{
    // Compares addresses, not contents: a copy with equal fields is not found.
    for (int i = 0; i < Count(); ++i)
        if (FElementos[size_t(i)] == e)
            return i;
    return -1;
}

int TListaNFBase::removeElemento(TElementoListaNF* e)
{
    // A null pointer or an element that is not in this list gives -1, and the element is then not
    // freed.
    const int i = e ? indexOfElemento(e) : -1;
    if (i >= 0) {
        FElementos.erase(FElementos.begin() + i);
        e->FLista = nullptr;
        delete e;
    }
    return i;
}

TElementoListaNF* TListaNFBase::elemento(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index).toStdString());
    return FElementos[size_t(Index)];
}

// Called from the element's destructor, so it only drops the entry and must not delete the
// element. Later elements move down by one index.
void TListaNFBase::desanexar(TElementoListaNF* e)
{
    const int i = indexOfElemento(e);
    if (i >= 0)
        FElementos.erase(FElementos.begin() + i);
    e->FLista = nullptr;
}

int TItensNF::Add(TNotaFiscal* ANotaFiscal, const TItemNF* AItemNF)
{
    if (!AItemNF)
        throw std::invalid_argument("Item vazio não pode ser incluído na nota");
    // The new item's parent is the note, which is how nota() later finds what to compute against.
    // With a null note the item is still added, but reading its shares or taxes raises
    // ECalcNFConversaoInvalida.
    auto* novo = new TItemNF(ANotaFiscal);
    novo->Assign(*AItemNF);
    return appendElemento(novo);
}

int TDuplicatasNF::Add(TNotaFiscal* ANotaFiscal, const TDuplicataNF* /*ADuplicataNF*/)
{
    return appendElemento(new TDuplicataNF(ANotaFiscal));
}

// ---- TPessoaFisJur ----

TPessoaFisJur::TPessoaFisJur(QObject* AOwner) : QObject(AOwner)
{
    Inicializar();
}

void TPessoaFisJur::Inicializar()
{
    NomeRazaoSocial.clear();
    Estado.clear();
    CRT = crtSimplesNacional;
    ALiqCSOSN = 0;
}

void TPessoaFisJur::Assign(const TPessoaFisJur& pPessoaFisJur)
{
    // Must come before Inicializar, which would otherwise erase the very fields about to be copied
    // when source and target are the same object. The other Assign methods with this test rely on
    // it in the same way.
    if (&pPessoaFisJur == this)
        return;
    Inicializar();
    NomeRazaoSocial = pPessoaFisJur.NomeRazaoSocial;
    Estado = pPessoaFisJur.Estado;
    CRT = pPessoaFisJur.CRT;
    ALiqCSOSN = pPessoaFisJur.ALiqCSOSN;
}

// ---- TItemNF ----

TItemNF::TItemNF(QObject* AOwner) : TElementoListaNF(AOwner)
{
    // The qualified name makes plain that this class's version runs: during construction a virtual
    // call does not reach an override in a derived class.
    TItemNF::Inicializar();
}

void TItemNF::Inicializar()
{
    CodProduto.clear();
    ValorUnitario = Money();
    ValorDesconto_Item = Money();
    ValorAcrescimo_Item = Money();
    Quantidade = 0;
    DescProduto.clear();
    Item = 0;
    NCMSH.clear();
    AliqIPI = 0;
    AliqMVA = 0;
    Peso = 0;
    // cst41 is in both semOperacaoPropria and semSubstituicao, so until the caller sets a
    // situation the item has no own ICMS and no computed ICMS-ST. csosn900 below likewise gives no
    // Simples credit.
    CST_ICMS = cst41;
    CST_PIS = pis99;
    CST_COFINS = cof99;
    CST_IPI = ipi99;
    // ReducaoICMS keeps its value (0 on a new item): a caller that reuses a working item
    // sets the reduction of each line itself.
    CSOSN = csosn900;
    AliquotaICMS = 0;
    ValorICMSST_Informado.reset();
}

void TItemNF::Assign(const TItemNF& pItemNF)
{
    if (&pItemNF == this)
        return;
    Inicializar();
    CodProduto = pItemNF.CodProduto;
    ValorUnitario = pItemNF.ValorUnitario;
    ValorDesconto_Item = pItemNF.ValorDesconto_Item;
    ValorAcrescimo_Item = pItemNF.ValorAcrescimo_Item;
    Quantidade = pItemNF.Quantidade;
    DescProduto = pItemNF.DescProduto;
    Item = pItemNF.Item;
    NCMSH = pItemNF.NCMSH;
    AliqIPI = pItemNF.AliqIPI;
    AliqMVA = pItemNF.AliqMVA;
    Peso = pItemNF.Peso;
    CST_ICMS = pItemNF.CST_ICMS;
    CST_PIS = pItemNF.CST_PIS;
    CST_COFINS = pItemNF.CST_COFINS;
    CST_IPI = pItemNF.CST_IPI;
    ReducaoICMS = pItemNF.ReducaoICMS;
    CSOSN = pItemNF.CSOSN;
    ValorICMSST_Informado = pItemNF.ValorICMSST_Informado;
    // AliquotaICMS is not copied: no computation reads it.
}

const TNotaFiscal& TItemNF::nota() const
{
    // The parent is looked up on each read, so an item moved to another note computes against the
    // new one. A missing parent and a parent of another type both end in the exception.
    const auto* n = dynamic_cast<const TNotaFiscal*>(parent());
    if (!n)
        throw ECalcNFConversaoInvalida();
    return *n;
}

TCalculoItemNF TItemNF::Calculo() const
{
    // The context is rebuilt on each call and, with two or more items, sums the whole list. For
    // all items of a note CalculoItens avoids repeating that sum.
    const TNotaFiscal& n = nota();
    return TNotaFiscal::calcular(*this, n.contexto());
}

Money TItemNF::VL_TOTAL_BRT() const
{
    // Discount and surcharge are left out. This value does not need an owning note, which lets
    // totalProdutos use it while the context is still being built.
    return multiplica(ValorUnitario, Quantidade);
}

// Each of these getters runs the full calculation and returns one field; a caller that needs
// several should keep the result of one Calculo() call.
double TItemNF::PC_PROP_NF() const { return Calculo().PC_PROP_NF; }
Money TItemNF::VL_FRETE_PROP() const { return Calculo().VL_FRETE_PROP; }
Money TItemNF::VL_SEGUR_PROP() const { return Calculo().VL_SEGUR_PROP; }
Money TItemNF::VL_DESPAC_PROP() const { return Calculo().VL_DESPAC_PROP; }
Money TItemNF::BC_IPI() const { return Calculo().BC_IPI; }
Money TItemNF::VL_IPI() const { return Calculo().VL_IPI; }
Money TItemNF::BC_ICMS_OP() const { return Calculo().BC_ICMS_OP; }
Money TItemNF::VL_ICMS_OP() const { return Calculo().VL_ICMS_OP; }
Money TItemNF::VL_MVA() const { return Calculo().VL_MVA; }
Money TItemNF::BC_ICMS_ST() const { return Calculo().BC_ICMS_ST; }
Money TItemNF::VL_ICMS_ST() const { return Calculo().VL_ICMS_ST; }
Money TItemNF::VL_TOTAL_LIQ() const { return Calculo().VL_TOTAL_LIQ; }

Money TItemNF::VL_CREDITO_CSOSN() const
{
    // Needs only the gross value and the issuer: no share of the note.
    const TNotaFiscal& n = nota();
    // The same condition and base appear in the last branch of calcular; the two must change
    // together, or this getter and Calculo() would disagree.
    if (!n.simples() || (CSOSN != csosn101 && CSOSN != csosn201))
        return Money();
    return TFuncoes::Percentual(n.EmitenteNF()->ALiqCSOSN, VL_TOTAL_BRT());
}

// ---- TDuplicataNF ----

TDuplicataNF::TDuplicataNF(QObject* AOwner) : TElementoListaNF(AOwner)
{
    TDuplicataNF::Inicializar();
}

void TDuplicataNF::Assign(const TDuplicataNF&) {}
void TDuplicataNF::Inicializar() {}

// ---- TValoresNF ----

TValoresNF::TValoresNF(QObject* AOwner) : QObject(AOwner)
{
    TValoresNF::Inicializar();
}

void TValoresNF::Inicializar()
{
    VL_SEGURO = Money();
    VL_FRETE = Money();
    VL_DESPACESS = Money();
    VL_TROCAS_DEV = Money();
    // VL_DESCONTO_GLOBAL and VL_ACRESCIMO_GLOBAL keep their values (0 on a new object):
    // callers set all six global values after initialising the note.
}

void TValoresNF::Assign(const TValoresNF& pValoresNF)
{
    if (&pValoresNF == this)
        return;
    Inicializar();
    VL_SEGURO = pValoresNF.VL_SEGURO;
    VL_FRETE = pValoresNF.VL_FRETE;
    VL_DESPACESS = pValoresNF.VL_DESPACESS;
    VL_TROCAS_DEV = pValoresNF.VL_TROCAS_DEV;
    VL_DESCONTO_GLOBAL = pValoresNF.VL_DESCONTO_GLOBAL;
    VL_ACRESCIMO_GLOBAL = pValoresNF.VL_ACRESCIMO_GLOBAL;
}

const TNotaFiscal& TValoresNF::nota() const
{
    const auto* n = dynamic_cast<const TNotaFiscal*>(parent());
    if (!n)
        throw ECalcNFConversaoInvalida();
    return *n;
}

Money TValoresNF::VL_TOTAL_PROD() const
{
    return nota().totalProdutos();
}

Money TValoresNF::BS_ICMS() const
{
    const TNotaFiscal& n = nota();
    // The context is built once, outside the loop, so the product total is not summed again for
    // each of the note's own items. This sum and the one in VL_ICMS go through SomaDupla, while
    // the other totals add Money exactly.
    const auto c = n.contexto();
    SomaDupla soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma.add(n.calculoDoElemento(*n.ItensNF()->Items(i), c).BC_ICMS_OP);
    return soma.valor();
}

Money TValoresNF::VL_ICMS() const
{
    const TNotaFiscal& n = nota();
    const auto c = n.contexto();
    SomaDupla soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma.add(n.calculoDoElemento(*n.ItensNF()->Items(i), c).VL_ICMS_OP);
    return soma.valor();
}

Money TValoresNF::BS_ICMS_ST() const
{
    const TNotaFiscal& n = nota();
    const auto c = n.contexto();
    Money soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma += n.calculoDoElemento(*n.ItensNF()->Items(i), c).BC_ICMS_ST;
    return soma;
}

Money TValoresNF::VL_ICMS_ST() const
{
    const TNotaFiscal& n = nota();
    const auto c = n.contexto();
    Money soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma += n.calculoDoElemento(*n.ItensNF()->Items(i), c).VL_ICMS_ST;
    return soma;
}

Money TValoresNF::VL_IPI() const
{
    const TNotaFiscal& n = nota();
    const auto c = n.contexto();
    Money soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma += n.calculoDoElemento(*n.ItensNF()->Items(i), c).VL_IPI;
    return soma;
}

Money TValoresNF::VL_CREDITO_CSOSN() const
{
    const TNotaFiscal& n = nota();
    if (!n.simples())
        return Money();
    Money soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma += n.ItensNF()->Items(i)->VL_CREDITO_CSOSN();
    return soma;
}

Money TValoresNF::somaDescontoItens() const
{
    const TNotaFiscal& n = nota();
    Money soma;
    // The item discount counts as an amount for the whole line: it is not multiplied by the
    // quantity. The surcharge below is treated the same way.
    for (int i = 0; i < n.NroItens(); ++i)
        soma += n.ItensNF()->Items(i)->ValorDesconto_Item;
    return soma;
}

Money TValoresNF::somaAcrescimoItens() const
{
    const TNotaFiscal& n = nota();
    Money soma;
    for (int i = 0; i < n.NroItens(); ++i)
        soma += n.ItensNF()->Items(i)->ValorAcrescimo_Item;
    return soma;
}

// What the recipient owes and the NF-e's vNF: the products with the note's charges, IPI and
// the ICMS-ST the substitute charges on top, less the discounts and the exchanges.
Money TValoresNF::VL_TOTAL_NF() const
{
    // Own ICMS and the Simples credit do not enter the total. Products 100,00, global discount
    // 5,00, freight 10,00 and item discounts 2,00, with nothing else, give 103,00. IPI and ICMS-ST
    // need the context, so an unknown recipient state raises here as well.
    return VL_TOTAL_PROD() - VL_DESCONTO_GLOBAL + VL_ACRESCIMO_GLOBAL + VL_FRETE + VL_SEGURO + VL_DESPACESS
        + VL_IPI() + VL_ICMS_ST() - somaDescontoItens() + somaAcrescimoItens() - VL_TROCAS_DEV;
}

// ---- TNotaFiscal ----

TNotaFiscal::TNotaFiscal(QObject* AOwner)
    : QObject(AOwner),
      FItensNF(std::make_unique<TItensNF>()),
      FDuplicatasNF(std::make_unique<TDuplicatasNF>()),
      FEmitenteNF(new TEmitenteNF(this)),
      FDestinatarioNF(new TDestinatarioNF(this)),
      FTransporteNF(new TTransporteNF(this)),
      FValoresNF(new TValoresNF(this))
{
}

TNotaFiscal::~TNotaFiscal()
{
    // The lists free their elements first; the parties, the values object and any item or
    // duplicate still owned by the note go with the note's children.
    FItensNF.reset();
    FDuplicatasNF.reset();
}

void TNotaFiscal::Inicializar()
{
    FEmitenteNF->Inicializar();
    FDestinatarioNF->Inicializar();
    FTransporteNF->Inicializar();
    FValoresNF->Inicializar();
    FItensNF->Clear();
    FDuplicatasNF->Clear();
    FObservacoes.clear();
}

double TNotaFiscal::Peso() const
{
    double soma = 0;
    for (int i = 0; i < FItensNF->Count(); ++i)
        soma += FItensNF->Items(i)->Peso;
    return soma;
}

bool TNotaFiscal::simples() const
{
    // crtSimplesExcessoReceita does not count as simple: such an issuer goes through the full IPI
    // and ICMS calculation like crtRegimeNormal.
    return FEmitenteNF->CRT == crtSimplesNacional;
}

Money TNotaFiscal::totalProdutos() const
{
    Money soma;
    // Each line is rounded to four decimals before it is added, so the total is exactly the sum of
    // the gross values shown by the items.
    for (int i = 0; i < FItensNF->Count(); ++i)
        soma += FItensNF->Items(i)->VL_TOTAL_BRT();
    return soma;
}

TNotaFiscal::TContexto TNotaFiscal::contexto() const
{
    TContexto c;
    c.nroItens = NroItens();
    // A lone item takes the whole of the charges without a division, so the total is not needed
    // and stays 0 in the context.
    if (c.nroItens >= 2)
        c.totalProd = totalProdutos();
    c.frete = FValoresNF->VL_FRETE;
    c.seguro = FValoresNF->VL_SEGURO;
    c.despesas = FValoresNF->VL_DESPACESS;
    c.simples = simples();
    // Looked up under either regime, although only the non-simple branch uses the rate. A
    // recipient state that is neither a state nor EX therefore stops the calculation for a Simples
    // issuer too, provided the issuer's state is valid.
    c.aliquotaOperacao = TEstados::AliquotaInterEstadual(FEmitenteNF->Estado, FDestinatarioNF->Estado);
    c.aliquotaInterna = TEstados::AliquotaInterEstadual(FEmitenteNF->Estado);
    c.aliquotaCSOSN = FEmitenteNF->ALiqCSOSN;
    return c;
}

std::vector<TCalculoItemNF> TNotaFiscal::CalculoItens() const
{
    const TContexto c = contexto();
    std::vector<TCalculoItemNF> calculos;
    calculos.reserve(size_t(NroItens()));
    for (int i = 0; i < NroItens(); ++i)
        calculos.push_back(calculoDoElemento(*FItensNF->Items(i), c));
    return calculos;
}

TCalculoItemNF TNotaFiscal::calculoDoElemento(const TItemNF& item, const TContexto& c) const
{
    // The list can hold an item whose parent is another note, because Insert takes the object as
    // it is. Its shares and rates must come from that note, so it builds its own context.
    if (item.parent() == this)
        return calcular(item, c);
    return item.Calculo();
}

TCalculoItemNF TNotaFiscal::calcular(const TItemNF& item, const TContexto& c)
{
    TCalculoItemNF r;
    r.VL_TOTAL_BRT = item.VL_TOTAL_BRT();
    // Items of 10,00 and 30,00 get 25 and 75 %, so a freight of 8,00 splits into 2,00 and 6,00.
    // With two or more items and a product total of 0, the shares are 0 and no item carries the
    // charges.
    r.PC_PROP_NF = c.nroItens < 2 ? 100.0 : TFuncoes::RetornaPercentual(c.totalProd, r.VL_TOTAL_BRT).toDouble();
    r.VL_FRETE_PROP = TFuncoes::Percentual(r.PC_PROP_NF, c.frete);
    r.VL_SEGUR_PROP = TFuncoes::Percentual(r.PC_PROP_NF, c.seguro);
    r.VL_DESPAC_PROP = TFuncoes::Percentual(r.PC_PROP_NF, c.despesas);

    // This sum, not the bare product value, is the starting base for IPI, own ICMS and the margin.
    // IPI is added only for the margin and the substitution base, not for the own ICMS base.
    const Money bruto = r.VL_TOTAL_BRT + r.VL_FRETE_PROP + r.VL_SEGUR_PROP + r.VL_DESPAC_PROP;

    if (!c.simples) {
        r.BC_IPI = bruto;
        r.VL_IPI = TFuncoes::Percentual(item.AliqIPI, r.BC_IPI);

        if (!semOperacaoPropria(item.CST_ICMS)) {
            r.BC_ICMS_OP = bruto;
            // A value of 100,00 with a reduction of 20 gives a base of 80,00, and at 18 % an ICMS
            // of 14,40. It has to be settled before the substitution step, which subtracts it.
            if (baseReduzida(item.CST_ICMS))
                r.BC_ICMS_OP -= TFuncoes::Percentual(item.ReducaoICMS, bruto);
            r.VL_ICMS_OP = TFuncoes::Percentual(c.aliquotaOperacao, r.BC_ICMS_OP);
        }

        // Worked out whatever the tax situation, so VL_MVA can be above 0 on an item without
        // substitution; it enters only the ICMS-ST base.
        r.VL_MVA = TFuncoes::Percentual(item.AliqMVA, bruto + r.VL_IPI);

        if (!semSubstituicao(item.CST_ICMS)) {
            // For cst10 sold within SP, with a gross of 100,00, IPI 10 % and margin 40 %: the
            // margin is 44,00 on 110,00 and the base 154,00. 18 % of it is 27,72, less the own
            // ICMS of 18,00, which leaves 9,72.
            r.BC_ICMS_ST = bruto + r.VL_IPI + r.VL_MVA;
            // The own operation's ICMS above the substitution's leaves nothing to withhold.
            r.VL_ICMS_ST = std::max(Money(), TFuncoes::Percentual(c.aliquotaInterna, r.BC_ICMS_ST) - r.VL_ICMS_OP);
        }
    } else if (item.CSOSN == csosn101 || item.CSOSN == csosn201) {
        // Under the simple regime the bases, IPI, own ICMS and margin stay 0. The credit is taken
        // on the gross value without the freight, insurance and expense shares.
        r.VL_CREDITO_CSOSN = TFuncoes::Percentual(c.aliquotaCSOSN, r.VL_TOTAL_BRT);
    }
    // The substitution the document itself worked out and sends is the one charged.
    if (item.ValorICMSST_Informado)
        r.VL_ICMS_ST = *item.ValorICMSST_Informado;

    // Must follow the informed ICMS-ST, which replaces the computed one under both regimes, even
    // when it is 0, and leaves BC_ICMS_ST as computed. Own ICMS is not added, and the item's
    // discount and surcharge do not enter.
    r.VL_TOTAL_LIQ = r.VL_TOTAL_BRT + r.VL_IPI + r.VL_FRETE_PROP + r.VL_SEGUR_PROP + r.VL_DESPAC_PROP + r.VL_ICMS_ST;
    return r;
}

} // namespace UClsCalcNF
