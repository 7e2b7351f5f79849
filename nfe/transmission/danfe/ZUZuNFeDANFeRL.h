// The report form every full-page DANFE layout derives from. It owns the report (RLNFe),
// receives the note and the print settings through the two class-level operations (Imprimir
// for the printer or the preview, SavePDF for a PDF file), chains the reports of several notes
// into one print job, and offers the text routines the layouts share: memo line breaking,
// document labels and the additional-information texts.
//
// A derived layout builds its bands and controls on RLNFe in its constructor, with their
// before-print handlers reading the members below and the note; it converts the margins to
// millimetres (centimetres x 10) and sets the report title in the report's before-print
// handler.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "nfe/model/Conversao.h"
#include "platform/report/Report.h"

class QPrinter;
class TNFe;

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// The font family of a TNomeFonte.
QString NomeFamiliaFonte(TNomeFonte ANome);

// A set of enumeration values, held as a bit mask.
template <class E>
class TConjuntoDet {
public:
    constexpr TConjuntoDet() = default;
    TConjuntoDet(std::initializer_list<E> valores) { for (E v : valores) Incluir(v); }
    bool Contem(E v) const { return (FBits >> unsigned(v)) & 1u; }
    void Incluir(E v) { FBits |= 1u << unsigned(v); }
    void Excluir(E v) { FBits &= ~(1u << unsigned(v)); }
    bool Vazio() const { return FBits == 0; }
    unsigned Bits() const { return FBits; }
    bool operator==(const TConjuntoDet&) const = default;

private:
    unsigned FBits = 0;
};

enum TDetVeiculo { dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie,
                   dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic,
                   dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest };
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };
using TDetVeiculos = TConjuntoDet<TDetVeiculo>;
using TDetMedicamentos = TConjuntoDet<TDetMedicamento>;
using TDetArmamentos = TConjuntoDet<TDetArmamento>;
using TDetCombustiveis = TConjuntoDet<TDetCombustivel>;

// The settings a DANFE layout receives, in the printer's order. Arquivo is read by SavePDF
// only; MostrarPreview by Imprimir only.
struct TDANFeRLParametros {
    QObject* Owner = nullptr;
    const TNFe* NFe = nullptr;
    QString Logo;
    QString MarcaDagua;
    int LarguraCodProd = 54;
    QString Email;
    bool ResumoCanhoto = false;
    QString Fax;
    int NumCopias = 1;
    QString Sistema;
    QString Site;
    QString Usuario;
    QString Arquivo;
    TPosRecibo PosCanhoto = prCabecalho;
    bool FormularioContinuo = false;
    bool ExpandirLogoMarca = false;
    bool MostrarPreview = true;
    bool MostrarStatus = true;
    TNomeFonte NomeFonte = nfTimesNewRoman;
    bool Negrito = false;
    double MargemSuperior = 0.7;
    double MargemInferior = 0.7;
    double MargemEsquerda = 0.7;
    double MargemDireita = 0.7;
    int CasasDecimaisqCom = 4;
    int CasasDecimaisvUnCom = 4;
    int ProdutosPorPagina = 0;
    QString Impressora;
    int TamanhoFonte_RazaoSocial = 8;
    bool ExibirEAN = false;
    QString ProtocoloNFe;
    QString ResumoCanhoto_Texto;
    bool NFeCancelada = false;
    bool ImprimirDetalhamentoEspecifico = true;
    bool ImprimirDescPorc = false;
    bool ImprimeNomeFantasia = false;
    bool ImprimirTotalLiquido = true;
    TDetVeiculos DetVeiculos;
    TDetMedicamentos DetMedicamentos;
    TDetArmamentos DetArmamentos;
    TDetCombustiveis DetCombustiveis;
    bool QuebraLinhaEmDetalhamentoEspecifico = true;
    TDetFormato CasasDecimaisFormato = tdetInteger;
    QString CasasDecimais_Mask_qCom = QStringLiteral(",0.00");
    QString CasasDecimais_Mask_vUnCom = QStringLiteral(",0.00");
    bool ExibeCampoFatura = false;
    bool MostraDadosISSQN = false;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = QColor(255, 255, 255);
    bool ImprimirDadosDocReferenciados = true;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    bool LogoemCima = false;
    int TamanhoFonteEndereco = 0;
    int RecuoLogo = 0;
};

enum TOrientacaoDANFe { odRetrato, odPaisagem, odOutra };

// Prints the document on the named printer (the default one when empty) with the copies, or
// shows it in the preview; the print dialog only when asked for and no printer is named.
void ImprimirDocumentoDANFE(ReportDocument& doc, bool preview, const QString& impressora, int copias,
                            bool comDialogo);

class TfrlDANFeRL;
// The report forms of one printing call; the caller owns the list.
using TListaDANFeRL = std::vector<std::unique_ptr<TfrlDANFeRL>>;
// Makes an instance of a layout class.
using TFabricaDANFeRL = std::function<std::unique_ptr<TfrlDANFeRL>(QObject* AOwner)>;

class TfrlDANFeRL : public QObject {
public:
    explicit TfrlDANFeRL(QObject* AOwner = nullptr);
    ~TfrlDANFeRL() override;

    // ---- Class-level operations (the layout class is the factory)
    // Stores the settings in a new instance, selects printer and copies and appends it to
    // AArray; on the last note prints (or previews) every report of the list as one job, page
    // numbers restarting for each note, and frees them all, also when that fails.
    static void Imprimir(const TFabricaDANFeRL& ALayout, const TDANFeRLParametros& AParametros, bool AUltimaNFE,
                         TListaDANFeRL& AArray);
    // Writes the note's report to AParametros.Arquivo (the program's folder when it names no
    // folder). ZEDArEZoRadavuvir "Erro ao gerar PDF. Arquivo não informado" for an empty name
    // and "Erro ao gerar PDF. Diretório: <folder> não pode ser criado" for a folder that
    // cannot be made.
    static void SavePDF(const TFabricaDANFeRL& ALayout, const TDANFeRLParametros& AParametros);

    template <class Layout>
    static TFabricaDANFeRL Fabrica()
    {
        return [](QObject* AOwner) -> std::unique_ptr<TfrlDANFeRL> { return std::make_unique<Layout>(AOwner); };
    }

    // Printing without preview goes to a QPrinter set up with the printer name and the copies
    // (and through the print dialog when neither a preview nor a printer is named). Tests hook
    // here to send the printer's output to a file; the hook runs just before the pages go out,
    // with the printer name asked for (a printer the system does not know keeps no name).
    using TGanchoImpressora = std::function<void(QPrinter& AImpressora, const QString& ANomeImpressora)>;
    static void DefinirGanchoImpressora(TGanchoImpressora AGancho);
    static void ExecutarGanchoImpressora(QPrinter& AImpressora, const QString& ANomeImpressora);

    // The pages of the report for the stored settings, titled by the layout.
    ReportDocument Gerar();

    Report RLNFe;
    // The PDF filter's document data.
    QString PDFNomeExibicao = QStringLiteral("Documento PDF");
    QString PDFCriador = QStringLiteral("Projeto ZUZu (Componente NF-e)");
    QString PDFTitulo;
    QString PDFAssunto;

    // ---- Text routines of the layouts
    // Position (from 1) of the last occurrence of the character, 0 when absent.
    static int BuscaDireita(QChar Busca, const QString& Text);
    // Adds the text to the memo as lines of at most iLimCaracteres characters: every ";" ends a
    // line, lines break at blanks, a word longer than the limit is cut.
    void InsereLinhas(const QString& sTexto, int iLimCaracteres, ReportControl& rMemo) const;
    QString QuebraLinha() const;
    double ManterDesPro(double dvProd, double dvDesc) const;
    static QString TrataDocumento(const QString& sCNPJCPF);
    QString ManterInfAdFisco() const;
    QString ManterInfCompl() const;
    QString ManterInfContr() const;
    QString ManterObsFisco() const;
    QString ManterProcreferenciado() const;
    void DefinirLimitesLinhas(TOrientacaoDANFe AOrientacao);
    // The printer's formatters under the settings of this note: code (the printer's EAN choice,
    // when the form belongs to a printer), printed name, quantity and unit price.
    QString ManterCodigoDe(const QString& scEAN, const QString& scProd) const;
    QString ManterNomeImpressoDe(const QString& sXNome, const QString& sXFant) const;
    QString FormatQuantidadeDe(double dValor, bool dForcarDecimais = true) const;
    QString FormatValorUnitarioDe(double dValor) const;

    // ---- Item description of the full-page layouts (ZUZuNFeDANFeRLDescricao.cpp)
    // The description cell of item i: xProd, the item information when it has no line of its
    // own, and (when asked for) the vehicle, medicine, batch, arms and fuel details; every
    // entry is followed by the separator sQuebraLinha, set anew for each item.
    QString MontarDescricaoItem(const QString& sXProd, int i);
    // The item information of item i for the description: empty when it prints on its own line.
    QString InfAdProdNaDescricao(int i) const;
    // The text of the item-information line; AFaixaVisivel tells whether that line prints.
    QString InfAdProdNaFaixa(const QString& sInfAdProd, bool* AFaixaVisivel = nullptr) const;
    QString DetalheVeiculo(int i) const;
    QString DetalheMedicamento(int i) const;
    QString DetalheRastro(int i) const;
    QString DetalheArma(int i) const;
    QString DetalheCombustivel(int i) const;
    // The owner printer's switch that gives the item information a line of its own.
    bool ExibirBandInforAdicProdutoDoDono() const;
    QString sQuebraLinha;

    // ---- Settings of the note being printed
    const TNFe* FNFe = nullptr;
    QString FLogo, FMarcaDagua;
    int FLarguraCodProd = 54;
    QString FEmail;
    bool FResumoCanhoto = false;
    QString FFax;
    int FNumCopias = 1;
    QString FSistema, FSite, FUsuario;
    TPosRecibo FPosCanhoto = prCabecalho;
    bool FFormularioContinuo = false, FExpandirLogoMarca = false, FMostrarPreview = true, FMostrarStatus = true;
    TNomeFonte FNomeFonte = nfTimesNewRoman;
    bool FNegrito = false;
    double FMargemSuperior = 0.7, FMargemInferior = 0.7, FMargemEsquerda = 0.7, FMargemDireita = 0.7;
    int FCasasDecimaisqCom = 4, FCasasDecimaisvUnCom = 4;
    int FProdutosPorPagina = 0;
    QString FImpressora;
    int FTamanhoFonte_RazaoSocial = 8;
    bool FExibirEAN = false;
    QString FProtocoloNFe;
    QString FResumoCanhoto_Texto;
    bool FNFeCancelada = false, FImprimirDetalhamentoEspecifico = true;
    int iLimiteLinhas = 0, iLinhasUtilizadas = 0, iLimiteCaracteresLinha = 0, iLimiteCaracteresContinuacao = 0;
    int q = 0, iQuantItens = 0, iItemAtual = 0;
    QString sRetirada, sEntrega;
    bool FImprimirDescPorc = false, fImprimeNomeFantasia = false, fImprimirTotalLiquido = true;
    TDetVeiculos FDetVeiculos;
    TDetMedicamentos FDetMedicamentos;
    TDetArmamentos FDetArmamentos;
    TDetCombustiveis FDetCombustiveis;
    bool fQuebraLinhaEmDetalhamentoEspecifico = true;
    TDetFormato fFormato = tdetInteger;
    QString fMask_qCom, fMask_vUnCom;
    bool fExibeCampoFatura = false;
    int FTamanhoLogoHeigth = 0, FTamanhoLogoWidth = 0, FRecuoEndereco = 0, FRecuoEmpresa = 0;
    bool FLogoemCima = false;
    int FTamanhoFonteEndereco = 0, FRecuoLogo = 0;
    bool fMostraDadosISSQN = false;
    int fAltLinhaComun = 30, fEspacoEntreProdutos = 7;
    bool fAlternaCoresProdutos = false;
    QColor fCorDestaqueProdutos;
    int vAuxDiferencaPDF = 0;
    bool FImprimirDadosDocReferenciados = true;
    // The print settings chosen for the report: printer name and copies.
    QString ImpressoraSelecionada;
    int Copias = 1;

protected:
    void ArmazenarParametros(const TDANFeRLParametros& p);
    // Runs before the report is rendered (its page geometry is read before its before-print
    // handler runs): a layout sets its margins here.
    virtual void PrepararRelatorio() {}

    friend void ImprimirListaDANFe(TListaDANFeRL& lista);
};
