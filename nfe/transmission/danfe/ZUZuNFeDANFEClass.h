// The DANFE printer base: every print setting shared by the concrete printers (the report
// printer for office printers and PDF, the receipt printer for NFC-e), the link to the NF-e
// component, the PDF folder rule, and the text formatters of codes, names, quantities, unit
// prices, units and referenced documents that every layout uses.
//
// The link is held on both sides (REVAzAZa::DANFE, REVAzAZaDANFEClass::ZUZuNFe): setting
// either side sets the other, and destroying either clears the other's reference; neither owns
// the other. The print operations of this class raise "<operation> não implementado em:
// <class>"; each concrete printer implements those it offers.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "nfe/model/Conversao.h"
#include "platform/Money.h"

class REVAzAZa;
class TNFe;


// How quantities and unit prices are written.
class TCasasDecimais : public QObject {
public:
    explicit TCasasDecimais(QObject* AOwner = nullptr);

    TDetFormato Formato = tdetInteger;
    int _qCom() const { return F_qCom; }
    // Values outside 0..4 store 2.
    void Set_qCom(int AValue);
    int _vUnCom() const { return F_vUnCom; }
    // Values outside 0..10 store 2.
    void Set_vUnCom(int AValue);
    QString _Mask_qCom = QStringLiteral(",0.00");
    QString _Mask_vUnCom = QStringLiteral(",0.00");

private:
    int F_qCom = 2;
    int F_vUnCom = 2;
};

// The number mask for `decimais` decimals: "0" below 1, else ",0." and that many zeros.
QString MascaraDecimais(int decimais);
// The value in Brazilian style (decimal comma, thousands point) whatever the process locale;
// an empty mask means ",0.00".
QString FormatarNumeroBR(double valor, const QString& mascara);
// A quantity (a whole number not forced prints as its shortest text, "3") and a unit price,
// by the decimals or, under tdetMascara, by the mask.
QString FormatarQuantidadeDANFE(double valor, bool forcarDecimais, TDetFormato formato, int decimais,
                                const QString& mascara);
QString FormatarValorUnitarioDANFE(double valor, TDetFormato formato, int decimais, const QString& mascara);
// Digits zero-filled and masked: 99.999.999/9999-99, 999.999.999-99; the chooser takes the
// CNPJ for 14 digits and the CPF for any other count (an empty text stays empty).
QString FormatarCNPJDANFE(const QString& texto);
QString FormatarCPFDANFE(const QString& texto);
QString FormatarCNPJouCPFDANFE(const QString& texto);
// 99999-999 (fewer than 5 digits zero-filled on the left to 5; exactly 5 completed to 8 with
// zeros on the right; otherwise zero-filled on the left to 8 keeping the first 8).
QString FormatarCEPDANFE(const QString& texto);
// (99)9999-9999 or (99)99999-9999; a number without area code as 9999-9999.
QString FormatarFoneDANFE(const QString& texto);

class REVAzAZaDANFEClass : public QObject {
public:
    explicit REVAzAZaDANFEClass(QObject* AOwner = nullptr);
    ~REVAzAZaDANFEClass() override;

    virtual QString ClassName() const { return QStringLiteral("REVAzAZaDANFEClass"); }

    // ---- Link to the NF-e component
    REVAzAZa* ZUZuNFe() const { return FZUZuNFe.data(); }
    // ZEDArEZoRadavuvir "ZUZuDANFE.NFE deve ser do tipo REVAzAZa" for another component.
    void SetZUZuNFe(QObject* AValue);

    // ---- Settings
    QString Logo;
    QString Sistema;
    QString Usuario;
    // The stored folder trimmed, or the program's folder + "pdf"; with UsarSeparadorPathPDF
    // and a note loaded, the settings' folder scheme for the first note; with a final "/".
    QString PathPDF() const;
    // Stored with a final separator.
    void SetPathPDF(const QString& v);
    QString ArquivoPDF() const { return FArquivoPDF; }
    bool UsarSeparadorPathPDF = false;
    QString Impressora;
    QString NomeDocumento;
    bool MostrarPreview = true;
    bool MostrarStatus = true;
    TfisTipoImpressao TipoDANFE = tiSemGeracao;
    int NumCopias = 1;
    QString Fax;
    QString Site;
    QString Email;
    bool ImprimeNomeFantasia = false;
    bool ImprimirDescPorc = false;
    bool ImprimirTotalLiquido = true;
    QString ProtocoloNFe;
    int LarguraBobina = 302;
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    TCasasDecimais& CasasDecimais() const { return *FCasasDecimais; }
    bool ExibirResumoCanhoto = false;
    QString ExibirResumoCanhoto_Texto;
    bool FormularioContinuo = false;
    bool ExpandirLogoMarca = false;
    int TamanhoFonte_DemaisCampos = 8;
    int ProdutosPorPagina = 0;
    bool ImprimirDetalhamentoEspecifico = true;
    bool NFeCancelada = false;
    bool ImprimirItens = true;
    Money vTroco;
    bool ViaConsumidor = true;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    int TamanhoFonteEndereco = 0;
    int RecuoLogo = 0;
    bool LogoemCima = false;
    bool ImprimirTributos = true;
    bool TributosSeparadamente = false;
    Money vTribFed;
    Money vTribEst;
    Money vTribMun;
    QString FonteTributos;
    QString ChaveTributos;
    TPosRecibo PosCanhoto = prCabecalho;
    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;
    bool QRCodeLateral = false;
    bool ImprimeLogoLateral = false;

    // ---- Print operations: each takes a note, or none for every note of the linked component.
    virtual void ImprimirDANFE(const TNFe* NFE = nullptr);
    virtual void ImprimirDANFECancelado(const TNFe* NFE = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe* NFE = nullptr);
    virtual void ImprimirDANFEPDF(const TNFe* NFE = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* NFE = nullptr);
    virtual void ImprimirEVENTO(const TNFe* NFE = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe* NFE = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* NFE = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* NFE = nullptr);

    // ---- Formatters shared by the layouts
    // The trimmed EAN when UsaCodigoEanImpressao is on and the EAN is neither empty nor
    // "SEM GTIN" (any case); otherwise the trimmed product code.
    QString ManterCodigo(const QString& scEAN, const QString& scProd) const;
    QString ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const;
    // A whole number that is not forced prints as its shortest text ("3").
    QString FormatQuantidade(double dValor, bool dForcarDecimais = true) const;
    QString FormatValorUnitario(double dValor) const;
    // The commercial value and, when the tributary one is above zero, CR LF and that value.
    QString ManterQuantidades(double dQCom, double dQTrib = 0) const;
    QString ManterValoresUnitarios(double dVCom, double dVTrib = 0) const;
    QString ManterUnidades(const QString& sUCom, const QString& sUTrib = QString()) const;
    // The referenced documents of the note, one label per kind followed by the bracketed
    // details, and sQuebraLinha after them; empty when the flag is off or there are none.
    QString ManterDocreferenciados(const TNFe& aNFE, bool bImprimirDadosDocReferenciados,
                                   const QString& sQuebraLinha) const;

protected:
    [[noreturn]] void NaoImplementado(const QString& operacao) const;
    void SetArquivoPDF(const QString& v) { FArquivoPDF = v; }

private:
    QPointer<REVAzAZa> FZUZuNFe;
    QString FPathPDF;
    QString FArquivoPDF;
    TCasasDecimais* FCasasDecimais;
};
