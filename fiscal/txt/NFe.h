// The program's own NF-e model for the tax authority's TXT layout (version 3.10): a small
// object model filled by the multi-note export and written as one text file, a note per
// file: "NOTAFISCAL|1|", the record A with the version and the access key, then the
// pipe-separated records B to ZA, one per line with CR LF, in Windows-1252.
//
// This is not the NF-e document model of nfe/model (its TNFe, TICMS, TIPI, TPIS ... are other
// classes): everything here lives in the namespace NFe.
//
// Texts are stored as the caller gives them; trimming, upper-casing, folding and padding
// happen when the file is written. Dates are texts day/month/year; amounts, quantities and
// rates are doubles, written rounded half away from zero on their shortest decimal text.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <typeinfo>
#include <vector>

namespace NFe {

// ---- unit uEndereco
struct TEndereco {
    QString xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP;
    int cPais = 0;
    QString xPais;
};

// ---- unit uEmissor
struct TEmissor {
    QString CNPJ, CPF, xNome, xFant;
    TEndereco enderEmit;
    QString fone, IE, IEST, IM, CNAE;
    int CRT = 0;
};

// ---- unit uIDNFe
class TIDNFe {
public:
    // The IBGE code of the state. Assigning a state abbreviation (any case) stores its
    // code ("sp" -> "35"); any other value (a code already converted) is stored unconverted,
    // so converting twice is harmless.
    QString cUF() const { return FcUF; }
    void setcUF(const QString& valor);
    // The code of a state abbreviation; empty when the text is none.
    static QString CodigoUF(const QString& sigla);

    int cNF = 0;
    QString natOp;
    int indPag = 0;
    QString modf, serie, nNF;
    QString dEmi, dSaiEnt;
    int tpNF = 0, idDest = 0, cMunFG = 0;
    QString AAMM, CNPJ;
    int tpImp = 0, tpEmis = 0, cDV = 0, tpAmb = 0, finNFe = 0, indFinal = 0, indPres = 0, procEmi = 0;
    QString verProc;

private:
    QString FcUF;
};

// ---- unit uFisco
struct TFisco {
    QString CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR, dEmi, repEmi, dPag;
    double vDAR = 0;
};

// ---- unit uDestinatario
struct TDestinatario {
    QString CNPJ, CPF, xNome;
    TEndereco enderDest;
    QString fone, IE, ISUF, Email, IM;
    int indIEDest = 0;
    QString TipoPessoa;  // "F" natural person, anything else a company
};

// ---- units uLocalRetirada and uLocalEntrega (both name their address endRetirada)
struct TLocalRetirada {
    QString CNPJ;
    TEndereco endRetirada;
};
struct TLocalEntrega {
    QString CNPJ;
    TEndereco endRetirada;
};

// ---- unit uICMS
enum class TTipoICMS {
    ICMS00, ICMS10, ICMS20, ICMS30, ICMS40, ICMS41, ICMS51, ICMS60, ICMS70, ICMS90, ICMSPart, ICMSST,
    ICMSSN101, ICMSSN102, ICMSSN201, ICMSSN202, ICMSSN500, ICMSSN900
};

struct TICMS {
    int orig = 0;
    QString CST;
    int modBC = 0;
    double vBC = 0, pICMS = 0, vICMS = 0;
    int modBCST = 0;
    double pMVAST = 0, pRedBCST = 0, vBCST = 0, pICMSST = 0, vICMSST = 0;
    TTipoICMS TipoICMS = TTipoICMS::ICMS00;  // chooses the item's N record
    double PRedBC = 0;
    int motDesICMS = 0;
    double pBCOp = 0;
    QString UFST;
    double vBCSTRet = 0, vICMSSTRet = 0, vBCSTDest = 0, vICMSSTDest = 0, pCredSN = 0, vCredICMSSN = 0;
    int CSOSN = 0;
    double VICMSDeson = 0, VICMSop = 0, pDIF = 0, vICMSDif = 0;
};

// ---- unit uIPI
struct TIPI {
    QString clEnq, CNPJProd, cSelo;
    int qSelo = 0;
    QString cEnq, CST;
    double vBC = 0, qUnid = 0, vUnid = 0, pIPI = 0, vIPI = 0;
};

// ---- unit uImportacao
struct TImportacao {
    double vBC = 0, vDespAdu = 0, vII = 0, vIOF = 0;
};

// ---- unit uPIS
struct TPIS {
    QString CST;
    double vBC = 0, pPIS = 0, vPIS = 0, qBCProd = 0, vAliqProd = 0;
};
struct TPISST {
    double vBC = 0, pPIS = 0, qBCProd = 0, vAliqProd = 0, vPIS = 0;
};

// ---- unit uCofins
struct TCofins {
    QString CST;
    double vBC = 0, pCOFINS = 0, vCOFINS = 0, qBCProd = 0, vAliqProd = 0;
};
struct TCofinsST {
    double vBC = 0, pCOFINS = 0, qBCProd = 0, vAliqProd = 0, VCOFINS = 0;
};

// ---- unit uISSQN (the tax amount is a whole number)
struct TISSQN {
    double vBC = 0, vAliq = 0;
    int vISSQN = 0, cMunFG = 0, cListServ = 0;
    QString cSitTrib;
};

// ---- unit uProdutosServicos: one item; its tax groups are its own values, so a copy
// (Assign) shares nothing with its source.
class TProdutosServicos {
public:
    virtual ~TProdutosServicos() = default;
    void Assign(const TProdutosServicos& AProdutoServico) { *this = AProdutoServico; }

    QString cProd, cEAN, xProd, NCM, EXTIPI, CFOP, uCom;
    double qCom = 0, vUnCom = 0, vProd = 0;
    QString cEANTrib, uTrib;
    double qTrib = 0, vUnTrib = 0, vFrete = 0, vSeg = 0, vDesc = 0;
    QString nDI, dDi, xLocDesemb, UFDesemb, dDesemb, cExportador;
    int nAdicao = 0, nSeqAdic = 0;
    QString cFabricante;
    double vDescDI = 0;
    double vOutro = 0;
    int indTot = 0;
    QString xPed;
    int nItemPed = 0;

    TICMS ICMS;
    TIPI IPI;
    TImportacao Importacao;
    TPIS PIS;
    TISSQN ISSQN;
    TPISST PISST;
    TCofins Cofins;
    TCofinsST CofinsST;
};

// ---- unit uTotalNFe
struct TTotalNFe {
    double vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vProd = 0, vFrete = 0, vSeg = 0, vDesc = 0, vII = 0, vIPI = 0,
           vPIS = 0, vCOFINS = 0, vOutro = 0, vNF = 0, vServ = 0, vISS = 0, vRetPIS = 0, vRetCOFINS = 0,
           vRetCSLL = 0, vBCIRRF = 0, vIRRF = 0, vBCRetPrev = 0, vRetPrev = 0, vICMSDeson = 0, vTotalTrib = 0;
};

// ---- unit uTrnasportadora
struct TTransportadora {
    int modFrete = 0;
    QString CNPJ, CPF, xNome, IE;
    TEndereco xEnder;  // only xLgr, xMun and UF are written
    double vServ = 0, vBCRet = 0, pICMSRet = 0, vICMSRet = 0;
    QString CFOP, cMunFG, placa, UF, RNTC;
    int qVol = 0;
    QString esp, marca, nVol;
    double pesoL = 0, pesoB = 0;
    QString nLacre;
};

// ---- unit uCobranca
class TCobranca {
public:
    virtual ~TCobranca() = default;
    void Assign(const TCobranca& ACobranca) { *this = ACobranca; }

    QString nFat;
    double vOrig = 0, vDesc = 0, vLiq = 0;
    QString nDup, dVenc;
    double vDup = 0;
};

// ---- one payment of an NFC-e (record YA, written for model 65 only): the payment form's
// two-digit code (01 cash, 03 credit card, ...), the amount and, for a card, the card
// company's CNPJ, flag and authorisation; the indicator (0 cash, 1 term) is not written: the
// file's indicator is record B's.
class TPagamento {
public:
    virtual ~TPagamento() = default;
    void Assign(const TPagamento& APagamento) { *this = APagamento; }

    int indPag = 0;
    QString tPag;
    double vPag = 0;
    QString CNPJ, tBand, cAut;
};

// ---- unit uInfoNFe
struct TInfoNFe {
    QString infAdFisco, infCpl, xCampo, xTexto, nProc;
    int indProc = 0;
};

// ---- units uListaProdutosServicos and uListaCobrancas: typed lists that own their items.
template <class T>
class TListaObjetos {
public:
    // Appends a copy of the argument (the caller keeps its object and may reuse it); its index.
    int Add(const T& item)
    {
        auto copia = std::make_unique<T>();
        copia->Assign(item);
        itens_.push_back(std::move(copia));
        return int(itens_.size()) - 1;
    }
    // Inserts the object itself, which the list then owns.
    void Insert(int Index, T* item) { itens_.insert(itens_.begin() + Index, std::unique_ptr<T>(item)); }
    int IndexOf(const T* item) const
    {
        for (size_t i = 0; i < itens_.size(); ++i)
            if (itens_[i].get() == item) return int(i);
        return -1;
    }
    // Removes and frees the object; its former index (-1 when it was not in the list).
    int Remove(const T* item)
    {
        const int i = IndexOf(item);
        if (i >= 0) itens_.erase(itens_.begin() + i);
        return i;
    }
    // The first item from AStartAt on whose class is C (exactly, or derived from it);
    // -1 when AStartAt is beyond the end or none is.
    template <class C>
    int FindInstanceOf(bool AExact = true, int AStartAt = 0) const
    {
        for (int i = std::max(AStartAt, 0); i < Count(); ++i) {
            const T& it = *itens_[size_t(i)];
            if (AExact ? typeid(it) == typeid(C) : dynamic_cast<const C*>(&it) != nullptr) return i;
        }
        return -1;
    }
    int Count() const { return int(itens_.size()); }
    T& Items(int i) { return *itens_.at(size_t(i)); }
    const T& Items(int i) const { return *itens_.at(size_t(i)); }
    T& operator[](int i) { return Items(i); }
    const T& operator[](int i) const { return Items(i); }
    void Clear() { itens_.clear(); }

private:
    std::vector<std::unique_ptr<T>> itens_;
};

class TListaProdutosServicos : public TListaObjetos<TProdutosServicos> {};
class TListaCobrancas : public TListaObjetos<TCobranca> {};
class TListaPagamentos : public TListaObjetos<TPagamento> {};

// ---- unit NFe: the root
class TNFe {
public:
    TNFe() = default;

    TEmissor Emissor;
    TIDNFe IDNFe;
    TFisco FIsco;
    TDestinatario Destinatario;
    TLocalRetirada LocalRetirada;
    TLocalEntrega LocalEntrega;
    TListaProdutosServicos ListaProdutoServico;
    TTotalNFe TotalNFe;
    TTransportadora Transportadora;
    TInfoNFe InfoNFe;
    QString CaminhoNFe;  // output folder
    QString NomeArq;     // file name, set by the writer
    TListaCobrancas ListaCobranca;
    TListaPagamentos ListaPagamento;

    // The 43 digits of the access key without its check digit. Assigning any value rebuilds
    // it from the identification: cUF, AAMM, the issuer's CNPJ (digits), modf, serie, nNF,
    // tpEmis and cNF, each right-aligned and zero-filled to 2, 4, 14, 2, 3, 9, 1 and 8.
    QString ChaveAcesso() const { return FChaveAcesso; }
    void setChaveAcesso(const QString& qualquer = QString());
    // The key's check digit; assigning any value recomputes it from ChaveAcesso.
    QString DVChaveAcesso() const { return FDVChaveAcesso; }
    void setDVChaveAcesso(const QString& qualquer = QString());

    // Writes the note as "NFE" + number + series + ddmmyyyy + ".TXT" into CaminhoNFe (created
    // when missing). The file is written whole under a temporary name and then takes the
    // place of a file of the same name, so a failed write leaves the older file as it was and
    // no part of the new one. Raises EConvertError for a series, number, check digit or date
    // that cannot be converted and EFileError when the file cannot be written. True when written.
    bool GerarArquivoTXT();
    // The lines of the file (without line ends), as GerarArquivoTXT writes them; it sets the
    // code of cUF, the key and its check digit first.
    QStringList GerarLinhas();

    // Normalising fixed-width text: upper case, trimmed, accents folded (À..Ä -> A, Ç -> C ...),
    // every character that is not a blank, a digit, an ASCII letter or one of the layout's
    // 30 symbols turned into a blank (a "|" too, so that no value splits a field), then cut
    // or filled to exactly TamanhoDesejado characters: left-aligned (first characters kept,
    // fill on the right) when AcrescentarADireita, otherwise right-aligned (last characters
    // kept, fill on the left). A fill that is not a digit or an ASCII letter is a blank.
    static QString Formatar(const QString& Texto, int TamanhoDesejado, bool AcrescentarADireita, QChar CaracterAcrescentar);

    // Accented letters replaced by their plain letter; with `remover`, punctuation and symbols
    // deleted (so a CNPJ, CPF, CEP, telephone or CFOP keeps its digits).
    static QString RemoverAcentos(const QString& texto, bool remover);
    // Weights 2, 3 ... pesoMaximo from the right, then again from 2. With `resto` the sum
    // modulo 11; otherwise 11 minus it, or 0 when that exceeds 9. Raises EConvertError for a
    // character that is not a digit.
    static QString Modulo11(const QString& digitos, int pesoMaximo, bool resto);

private:
    QString FChaveAcesso;
    QString FDVChaveAcesso;
};

// Number texts of the layout: exactly `casas` decimals with a point, rounded half away from
// zero on the value's shortest decimal text (2.675 -> "2.68"), "-" before negatives, never
// "-0.00".
QString NumeroTXT(double valor, int casas);

}  // namespace NFe
