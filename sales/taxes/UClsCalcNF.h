// Tax calculation of a note (receipt, quote or invoice) with its parties, its global
// values and its items: gross values, the items' shares of freight, insurance and other
// expenses, ICMS of the own operation (with base reduction), IPI, the added-value margin,
// ICMS under tax substitution, the Simples Nacional credit, net item values and the
// note's totals. PIS and COFINS travel as codes only.
//
// No database and no user interface here: callers fill a note, add their items and read
// the results. Every computed value is worked out again on each read from the current
// inputs; nothing is kept between reads, so a caller reads shares and totals after the
// last item is added.
//
// Amounts are Money (four decimals, exact). Quantities, rates and weights are doubles;
// rates are percentages (12 means 12 %). Each computation that ends in an amount is
// rounded once to four decimals, an exact half going to the even neighbour.
//
// Ownership follows the owner pattern: a note is created with an owner (the calling form
// or nothing), owns its lists, parties and values object, and every item or duplicate
// created with it as owner. The lists own their elements: clearing or removing frees them.
//
// Everything lives in the namespace UClsCalcNF, so that these names never meet the
// NF-e document model, which has a note class of the same name.
#pragma once

#include <optional>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace UClsCalcNF {

// Tax regime of a party.
enum TCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };

// ICMS tax situation of an item.
enum TCST_ICMS {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN
};

// IPI tax situation of an item.
enum TCST_IPI {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};

// PIS tax situation of an item (33 codes).
enum TCST_PIS {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09,
    pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56,
    pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67,
    pis70, pis71, pis72, pis73, pis74, pis75,
    pis98, pis99
};

// COFINS tax situation of an item (the same 33 codes).
enum TCST_COFINS {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09,
    cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56,
    cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67,
    cof70, cof71, cof72, cof73, cof74, cof75,
    cof98, cof99
};

// Simples Nacional operation code of an item.
enum TCSOSN {
    csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900
};

class TNotaFiscal;
class TListaNFBase;

// Raised when a computed value of an item or of the values object is read while its owner
// is not a note: the value has nothing to be computed against.
class ECalcNFConversaoInvalida : public std::bad_cast {
public:
    const char* what() const noexcept override;
};

// Raised when the rate of an operation is asked for a destination that is not a state: no
// rate is right for it, so the calculation stops with the message for the user.
class ECalcNFEstadoDesconhecido : public EKorva {
public:
    explicit ECalcNFEstadoDesconhecido(const QString& estado);
    const QString& Estado() const { return estado_; }

private:
    QString estado_;
};

// State rate table and state codes. State abbreviations are compared exactly, letter case included.
class TEstados {
public:
    TEstados() = delete;
    // ICMS rate in percent for an operation from the origin state to the destination state.
    // An origin that is not a state gives 0; "EX" (abroad) as destination gives 0; any other
    // destination that is not a state raises ECalcNFEstadoDesconhecido.
    static double AliquotaInterEstadual(const QString& pEstadoOrigem, const QString& pEstadoDestino);
    // True for the 27 abbreviations.
    static bool EhEstado(const QString& pEstado);
    // The internal rate of the state (origin taken as destination).
    static double AliquotaInterEstadual(const QString& pEstadoOrigem);
    // Position of the state, 0 to 26, in the order AC, AL, AM, AP, BA, CE, DF, ES, GO, MA, MT,
    // MS, MG, PA, PB, PR, PE, PI, RN, RS, RJ, RO, RR, SC, SP, SE, TO; any other text gives 0.
    static qint16 CodEstado(const QString& pEstado);
    // The state's two-digit IBGE code (RO 11 ... DF 53); any other text gives 0.
    static qint16 CodIBGEEstado(const QString& pEstado);
};

// The two percentage functions.
class TFuncoes {
public:
    TFuncoes() = delete;
    // pValor x pPercentual / 100 rounded once to four decimals (half to even); 0 when
    // pValor is zero or negative, so a non-positive base never yields a tax, a reduction or a share.
    static Money Percentual(double pPercentual, Money pValor);
    // The percentage that pValor is of pValorTotal, rounded to four decimals (half to even);
    // 0 when pValorTotal is zero or negative.
    static Money RetornaPercentual(Money pValorTotal, Money pValor);
};

// Common base of the elements of the note's lists: knows the list that holds it, so that an
// element freed by its owner leaves the list instead of staying there as a dangling entry.
class TElementoListaNF : public QObject {
public:
    explicit TElementoListaNF(QObject* AOwner) : QObject(AOwner) {}
    ~TElementoListaNF() override;

private:
    friend class TListaNFBase;
    TListaNFBase* FLista = nullptr;
};

// A party of the note: issuer, recipient or carrier.
class TPessoaFisJur : public QObject {
public:
    explicit TPessoaFisJur(QObject* AOwner);
    // Copies the four fields (after initialising this party).
    void Assign(const TPessoaFisJur& pPessoaFisJur);
    void Inicializar();

    QString NomeRazaoSocial;         // person's name or company name
    QString Estado;                  // two-letter state abbreviation, upper case
    TCRT CRT = crtSimplesNacional;   // tax regime
    double ALiqCSOSN = 0;            // Simples Nacional credit rate, percent
};

class TEmitenteNF : public TPessoaFisJur { public: using TPessoaFisJur::TPessoaFisJur; };
class TDestinatarioNF : public TPessoaFisJur { public: using TPessoaFisJur::TPessoaFisJur; };
class TTransporteNF : public TPessoaFisJur { public: using TPessoaFisJur::TPessoaFisJur; };

// All computed values of one item, worked out together in one pass.
struct TCalculoItemNF {
    Money VL_TOTAL_BRT;
    double PC_PROP_NF = 0;
    Money VL_FRETE_PROP;
    Money VL_SEGUR_PROP;
    Money VL_DESPAC_PROP;
    Money BC_IPI;
    Money VL_IPI;
    Money BC_ICMS_OP;
    Money VL_ICMS_OP;
    Money VL_MVA;
    Money BC_ICMS_ST;
    Money VL_ICMS_ST;
    Money VL_CREDITO_CSOSN;
    Money VL_TOTAL_LIQ;

    bool operator==(const TCalculoItemNF&) const = default;
};

// One item of the note: inputs and computed values. An item computes against the note
// that owns it, whether or not it is an element of that note's item list.
class TItemNF : public TElementoListaNF {
public:
    // AOwner must be the note for the computed values to be read.
    explicit TItemNF(QObject* AOwner);
    // Initialises this item, then copies every input field except AliquotaICMS.
    void Assign(const TItemNF& pItemNF);
    // Every input back to its initial value except ReducaoICMS, which keeps its value.
    virtual void Inicializar();

    // Inputs.
    QString CodProduto;
    Money ValorUnitario;
    Money ValorDesconto_Item;     // enters only the note total
    Money ValorAcrescimo_Item;    // enters only the note total
    double Quantidade = 0;
    QString DescProduto;
    int Item = 0;
    QString NCMSH;
    double AliqIPI = 0;
    double AliqMVA = 0;
    double Peso = 0;              // enters only the note's weight
    TCST_ICMS CST_ICMS = cst41;
    TCST_PIS CST_PIS = pis99;
    TCST_COFINS CST_COFINS = cof99;
    TCST_IPI CST_IPI = ipi99;
    double ReducaoICMS = 0;       // percentage by which the ICMS base is reduced
    TCSOSN CSOSN = csosn900;
    double AliquotaICMS = 0;      // carried for the caller; the rates come from TEstados
    // The ICMS-ST the document already worked out for this item (a receipt item stores the
    // one of its entry): when given, it is the item's VL_ICMS_ST instead of the computed one,
    // so that the note total carries the same substitution the document sends.
    std::optional<Money> ValorICMSST_Informado;

    // Computed values (read only).
    Money VL_TOTAL_BRT() const;
    double PC_PROP_NF() const;
    Money VL_FRETE_PROP() const;
    Money VL_SEGUR_PROP() const;
    Money VL_DESPAC_PROP() const;
    Money BC_IPI() const;
    Money VL_IPI() const;
    Money BC_ICMS_OP() const;
    Money VL_ICMS_OP() const;
    Money VL_MVA() const;
    Money BC_ICMS_ST() const;
    Money VL_ICMS_ST() const;
    Money VL_CREDITO_CSOSN() const;
    Money VL_TOTAL_LIQ() const;
    // Every computed value at once, against the owning note's current state.
    TCalculoItemNF Calculo() const;

private:
    const TNotaFiscal& nota() const;
};

// A duplicate of the note; it carries no data.
class TDuplicataNF : public TElementoListaNF {
public:
    explicit TDuplicataNF(QObject* AOwner);
    void Assign(const TDuplicataNF& pDuplicataNF);
    virtual void Inicializar();
};

// The list operations shared by the item and duplicate lists. The list owns its
// elements and never holds one element twice or an element of another list.
class TListaNFBase {
public:
    TListaNFBase() = default;
    TListaNFBase(const TListaNFBase&) = delete;
    TListaNFBase& operator=(const TListaNFBase&) = delete;
    virtual ~TListaNFBase();

    int Count() const { return int(FElementos.size()); }
    // Frees every element.
    void Clear();

protected:
    int appendElemento(TElementoListaNF* e);
    void insertElemento(int Index, TElementoListaNF* e);
    int indexOfElemento(const TElementoListaNF* e) const;
    int removeElemento(TElementoListaNF* e);
    TElementoListaNF* elemento(int Index) const;

private:
    friend class TElementoListaNF;
    void aceitar(TElementoListaNF* e) const;
    void desanexar(TElementoListaNF* e);
    std::vector<TElementoListaNF*> FElementos;
};

template <class T>
class TListaNF : public TListaNFBase {
public:
    int IndexOf(const T* AElemento) const { return indexOfElemento(AElemento); }
    // Inserts the given object itself (no copy); the list owns it from then on.
    void Insert(int Index, T* AElemento) { insertElemento(Index, AElemento); }
    // Removes the first occurrence, frees it and returns the index it had, or -1.
    int Remove(T* AElemento) { return removeElemento(AElemento); }
    // The element at an index; an index out of range raises std::out_of_range.
    T* Items(int Index) const { return static_cast<T*>(elemento(Index)); }
    T* operator[](int Index) const { return Items(Index); }
};

class TItensNF : public TListaNF<TItemNF> {
public:
    // Appends a new item owned by ANotaFiscal, a copy (Assign) of AItemNF, and returns its
    // index. The caller keeps AItemNF and may change it and add it again.
    int Add(TNotaFiscal* ANotaFiscal, const TItemNF* AItemNF);
};

class TDuplicatasNF : public TListaNF<TDuplicataNF> {
public:
    // Appends a new, empty duplicate owned by ANotaFiscal and returns its index.
    int Add(TNotaFiscal* ANotaFiscal, const TDuplicataNF* ADuplicataNF);
};

// The note's global values and its totals.
class TValoresNF : public QObject {
public:
    // AOwner must be the note for the totals to be read.
    explicit TValoresNF(QObject* AOwner);
    // Initialises this object, then copies the six input values.
    void Assign(const TValoresNF& pValoresNF);
    // Insurance, freight, expenses and exchanges back to 0; the global discount and
    // surcharge keep their values.
    virtual void Inicializar();

    // Inputs.
    Money VL_SEGURO;
    Money VL_FRETE;
    Money VL_DESPACESS;
    Money VL_TROCAS_DEV;
    Money VL_DESCONTO_GLOBAL;
    Money VL_ACRESCIMO_GLOBAL;

    // Totals over the elements of the note's item list (read only).
    Money VL_TOTAL_PROD() const;
    Money BS_ICMS() const;
    Money VL_ICMS() const;
    Money BS_ICMS_ST() const;
    Money VL_ICMS_ST() const;
    Money VL_IPI() const;
    Money VL_CREDITO_CSOSN() const;
    Money VL_TOTAL_NF() const;

private:
    const TNotaFiscal& nota() const;
    Money somaDescontoItens() const;
    Money somaAcrescimoItens() const;
};

// One note under calculation; owns everything above.
class TNotaFiscal : public QObject {
public:
    explicit TNotaFiscal(QObject* AOwner);
    ~TNotaFiscal() override;

    // Initialises the parties and the values object, then clears the item list (freeing its
    // items), the duplicate list and the observation lines.
    void Inicializar();

    TItensNF* ItensNF() const { return FItensNF.get(); }
    TDuplicatasNF* DuplicatasNF() const { return FDuplicatasNF.get(); }
    TDestinatarioNF* DestinatarioNF() const { return FDestinatarioNF; }
    TEmitenteNF* EmitenteNF() const { return FEmitenteNF; }
    TTransporteNF* TransporteNF() const { return FTransporteNF; }
    TValoresNF* ValoresNF() const { return FValoresNF; }
    // Observation lines of the note: stored for the caller, nothing is computed from them.
    QStringList& Observacoes() { return FObservacoes; }
    const QStringList& Observacoes() const { return FObservacoes; }

    int NroItens() const { return FItensNF->Count(); }
    // Plain sum of the items' weights, without rounding.
    double Peso() const;
    // Every computed value of every element of the item list, in list order: the same values
    // as each element's Calculo(), worked out from the current inputs with the note's product
    // total summed once, so that reading a whole note grows only with its items.
    std::vector<TCalculoItemNF> CalculoItens() const;

private:
    friend class TItemNF;
    friend class TValoresNF;

    // What an item of this note is computed against.
    struct TContexto {
        int nroItens = 0;
        Money totalProd;
        Money frete, seguro, despesas;
        bool simples = true;
        double aliquotaOperacao = 0;  // issuer's state to recipient's state
        double aliquotaInterna = 0;   // issuer's own state
        double aliquotaCSOSN = 0;
    };
    TContexto contexto() const;
    bool simples() const;
    Money totalProdutos() const;
    static TCalculoItemNF calcular(const TItemNF& item, const TContexto& c);
    // The item's values: against this note's context when it is this note's item,
    // otherwise against the note that owns it.
    TCalculoItemNF calculoDoElemento(const TItemNF& item, const TContexto& c) const;

    QStringList FObservacoes;
    std::unique_ptr<TItensNF> FItensNF;
    std::unique_ptr<TDuplicatasNF> FDuplicatasNF;
    TEmitenteNF* FEmitenteNF = nullptr;
    TDestinatarioNF* FDestinatarioNF = nullptr;
    TTransporteNF* FTransporteNF = nullptr;
    TValoresNF* FValoresNF = nullptr;
};

} // namespace UClsCalcNF
