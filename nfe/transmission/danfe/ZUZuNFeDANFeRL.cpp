/*
 * Turns one or more notes into full-page DANFE reports and sends them to a printer, the preview or
 * a PDF file. For printing, each call to Imprimir builds a form through the layout factory, stores
 * the settings in it and adds it to the caller's list; the call for the last note renders the
 * whole list as one job. SavePDF handles a single form on its own and renders it at once through
 * Gerar. The remaining routines prepare text for the layouts from the stored settings and the
 * note. The note is held by pointer, so it has to stay alive until its report has been rendered.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "nfe/model/Conversao.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"

namespace {

TfrlDANFeRL::TGanchoImpressora& GanchoImpressora()
{
    // One hook shared by the whole process, created empty on first use.
    static TfrlDANFeRL::TGanchoImpressora gancho;
    return gancho;
}

}  // namespace

// Prints (or previews) the reports of the list as one job.
void ImprimirListaDANFe(TListaDANFeRL& lista)
{
    // These pointers refer to reports inside the forms, so the list must keep its forms until
    // rendering has ended.
    std::vector<Report*> relatorios;
    for (auto& f : lista) {
        // Has to come before the rendering below, which reads the page geometry that a layout sets
        // here.
        f->PrepararRelatorio();
        relatorios.push_back(&f->RLNFe);
    }
    ReportDocument doc = RenderReports(relatorios);
    // The whole job takes its title, creator, preview choice, printer and copies from the first
    // form; those of later forms are not consulted. The list must not be empty, which Imprimir
    // ensures by adding a form before calling. The title is read after rendering because a layout
    // may set it in its before-print handler.
    TfrlDANFeRL& primeiro = *lista.front();
    doc.title = primeiro.RLNFe.title;
    doc.creator = primeiro.PDFCriador;
    ImprimirDocumentoDANFE(doc, primeiro.FMostrarPreview, primeiro.ImpressoraSelecionada, primeiro.Copias, true);
}

QString NomeFamiliaFonte(TNomeFonte ANome)
{
    // There is no default case: Times New Roman leaves the switch and shares the final return with
    // any value outside the enumeration.
    switch (ANome) {
    case nfCourierNew: return QStringLiteral("Courier New");
    case nfArial: return QStringLiteral("Arial");
    case nfTimesNewRoman: break;
    }
    return QStringLiteral("Times New Roman");
}

TfrlDANFeRL::TfrlDANFeRL(QObject* AOwner) : QObject(AOwner), RLNFe(QStringLiteral("RLNFe"))
{
    RLNFe.title = QStringLiteral("DANFe");
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

void TfrlDANFeRL::DefinirGanchoImpressora(TGanchoImpressora AGancho)
{
    GanchoImpressora() = std::move(AGancho);
}

void TfrlDANFeRL::ExecutarGanchoImpressora(QPrinter& AImpressora, const QString& ANomeImpressora)
{
    // Calling an empty std::function throws, so without a hook nothing is done.
    if (GanchoImpressora())
        GanchoImpressora()(AImpressora, ANomeImpressora);
}

// Prepares, renders and only then copies the title, since preparation and the before-print handler
// may change it. SavePDF afterwards replaces this title with its own.
ReportDocument TfrlDANFeRL::Gerar()
{
    PrepararRelatorio();
    ReportDocument doc = RLNFe.render();
    doc.title = RLNFe.title;
    doc.creator = PDFCriador;
    return doc;
}

void ImprimirDocumentoDANFE(ReportDocument& doc, bool preview, const QString& impressora, int copias,
                            bool comDialogo)
{
    // The preview ends the call here, so printer name, copies and dialog play no part in it.
    if (preview) {
        ShowReportPreview(doc);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!impressora.isEmpty())
        printer.setPrinterName(impressora);
    // Zero or negative copies count as one.
    printer.setCopyCount(copias > 0 ? copias : 1);
    printer.setDocName(doc.title);
    if (comDialogo && impressora.isEmpty()) {
        QPrintDialog dialogo(&printer);
        // Cancelling the dialog drops the job quietly: no exception is thrown and the hook does
        // not run.
        if (Dialogs().ShowModal(&dialogo) != QDialog::Accepted)
            return;
    }
    // Runs after the dialog so that what the hook sets on the printer is the last word before the
    // pages go out.
    TfrlDANFeRL::ExecutarGanchoImpressora(printer, impressora);
    PrintReportDocument(doc, printer);
}

// Copies the settings into the form, apart from Owner, which the factory receives, and Arquivo,
// which SavePDF reads directly. It runs after the layout's constructor, so a constructor sees only
// the member defaults; code that depends on settings belongs in preparation or in the before-print
// handlers. A new setting needs a line here to reach the layouts.
void TfrlDANFeRL::ArmazenarParametros(const TDANFeRLParametros& p)
{
    FNFe = p.NFe;
    FLogo = p.Logo;
    FMarcaDagua = p.MarcaDagua;
    FLarguraCodProd = p.LarguraCodProd;
    FEmail = p.Email;
    FResumoCanhoto = p.ResumoCanhoto;
    FFax = p.Fax;
    FNumCopias = p.NumCopias;
    FSistema = p.Sistema;
    FSite = p.Site;
    FUsuario = p.Usuario;
    FPosCanhoto = p.PosCanhoto;
    FFormularioContinuo = p.FormularioContinuo;
    FExpandirLogoMarca = p.ExpandirLogoMarca;
    FMostrarPreview = p.MostrarPreview;
    FMostrarStatus = p.MostrarStatus;
    FNomeFonte = p.NomeFonte;
    FNegrito = p.Negrito;
    FMargemSuperior = p.MargemSuperior;
    FMargemInferior = p.MargemInferior;
    FMargemEsquerda = p.MargemEsquerda;
    FMargemDireita = p.MargemDireita;
    FCasasDecimaisqCom = p.CasasDecimaisqCom;
    FCasasDecimaisvUnCom = p.CasasDecimaisvUnCom;
    FProdutosPorPagina = p.ProdutosPorPagina;
    FImpressora = p.Impressora;
    FTamanhoFonte_RazaoSocial = p.TamanhoFonte_RazaoSocial;
    FExibirEAN = p.ExibirEAN;
    FProtocoloNFe = p.ProtocoloNFe;
    FResumoCanhoto_Texto = p.ResumoCanhoto_Texto;
    FNFeCancelada = p.NFeCancelada;
    FImprimirDetalhamentoEspecifico = p.ImprimirDetalhamentoEspecifico;
    FImprimirDescPorc = p.ImprimirDescPorc;
    fImprimeNomeFantasia = p.ImprimeNomeFantasia;
    fImprimirTotalLiquido = p.ImprimirTotalLiquido;
    FDetVeiculos = p.DetVeiculos;
    FDetMedicamentos = p.DetMedicamentos;
    FDetArmamentos = p.DetArmamentos;
    FDetCombustiveis = p.DetCombustiveis;
    fQuebraLinhaEmDetalhamentoEspecifico = p.QuebraLinhaEmDetalhamentoEspecifico;
    fFormato = p.CasasDecimaisFormato;
    fMask_qCom = p.CasasDecimais_Mask_qCom;
    fMask_vUnCom = p.CasasDecimais_Mask_vUnCom;
    fExibeCampoFatura = p.ExibeCampoFatura;
    fMostraDadosISSQN = p.MostraDadosISSQN;
    fAltLinhaComun = p.AltLinhaComun;
    fEspacoEntreProdutos = p.EspacoEntreProdutos;
    fAlternaCoresProdutos = p.AlternaCoresProdutos;
    fCorDestaqueProdutos = p.CorDestaqueProdutos;
    FImprimirDadosDocReferenciados = p.ImprimirDadosDocReferenciados;
    FTamanhoLogoHeigth = p.TamanhoLogoHeight;
    FTamanhoLogoWidth = p.TamanhoLogoWidth;
    FRecuoEndereco = p.RecuoEndereco;
    FRecuoEmpresa = p.RecuoEmpresa;
    FLogoemCima = p.LogoemCima;
    FTamanhoFonteEndereco = p.TamanhoFonteEndereco;
    FRecuoLogo = p.RecuoLogo;
}

void TfrlDANFeRL::Imprimir(const TFabricaDANFeRL& ALayout, const TDANFeRLParametros& AParametros, bool AUltimaNFE,
                           TListaDANFeRL& AArray)
{
    try {
        std::unique_ptr<TfrlDANFeRL> f = ALayout(AParametros.Owner);
        f->ArmazenarParametros(AParametros);
        if (!AParametros.Impressora.isEmpty())
            f->ImpressoraSelecionada = AParametros.Impressora;
        f->Copias = AParametros.NumCopias > 0 ? AParametros.NumCopias : 1;
        f->vAuxDiferencaPDF = 0;
        // All notes share one print job, so each report has to start its own page count.
        f->RLNFe.restartPageNumbers = true;
        AArray.push_back(std::move(f));
        if (AUltimaNFE) {
            ImprimirListaDANFe(AArray);
            AArray.clear();
        }
    } catch (...) {
        // A failure on the last note also empties the list, so its forms cannot leak into a later
        // job. On an earlier note the forms already gathered stay with the caller.
        if (AUltimaNFE)
            AArray.clear();
        throw;
    }
}

void TfrlDANFeRL::SavePDF(const TFabricaDANFeRL& ALayout, const TDANFeRLParametros& AParametros)
{
    std::unique_ptr<TfrlDANFeRL> f = ALayout(AParametros.Owner);
    f->ArmazenarParametros(AParametros);
    if (!AParametros.Impressora.isEmpty())
        f->ImpressoraSelecionada = AParametros.Impressora;

    QString arquivo = AParametros.Arquivo.trimmed();
    if (arquivo.isEmpty())
        throw ZEDArEZoRadavuvir(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    // Backslashes become slashes first, so that the test below recognises a folder in either
    // style: "notas\a.pdf" becomes "notas/a.pdf", with folder "notas".
    arquivo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!arquivo.contains(QLatin1Char('/'))) {
        arquivo = ProgramFolder() + arquivo;
    } else {
        const QString pasta = QFileInfo(arquivo).path();
        if (!QDir(pasta).exists())
            QDir().mkpath(pasta);
        // Looks at the disk again instead of relying on mkpath's result: what counts is that the
        // folder exists now.
        if (!QDir(pasta).exists())
            throw ZEDArEZoRadavuvir(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta
                                    + QStringLiteral(" não pode ser criado"));
    }

    if (const TNFe* nfe = AParametros.NFe) {
        const QString numero = FormatFloat(QStringLiteral("000,000,000"), nfe->Ide.nNF, FormatSettings::ptBR());
        f->PDFTitulo = QStringLiteral("DANFE - Nota fiscal nº ") + numero;
        f->PDFAssunto = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ")
                        + FormatDateTime(QStringLiteral("dd/mm/yyyy"), NFeW::MomentoDoDocumento(*nfe, nfe->Ide.dEmi, nfe->Ide.FusoEmi),
                                         FormatSettings::ptBR())
                        + QStringLiteral("; Destinatário: ") + nfe->Dest.xNome + QStringLiteral("; CNPJ: ")
                        + nfe->Dest.CNPJCPF + QStringLiteral("; Valor total: ")
                        + FormatCurr(QStringLiteral("###,###,###,###,##0.00"), nfe->Total.ICMSTot.vNF,
                                     FormatSettings::ptBR());
    }
    // Must be set before Gerar, so that the layout's code sees 10 for a PDF; Imprimir leaves it at
    // 0.
    f->vAuxDiferencaPDF = 10;
    ReportDocument doc = f->Gerar();
    doc.title = f->PDFTitulo;
    doc.subject = f->PDFAssunto;
    SaveReportPdf(doc, arquivo);
}

// ==== Text routines

int TfrlDANFeRL::BuscaDireita(QChar Busca, const QString& Text)
{
    // lastIndexOf gives -1 when the character is absent, which the added 1 turns into 0.
    return int(Text.lastIndexOf(Busca)) + 1;
}

void TfrlDANFeRL::InsereLinhas(const QString& sTexto, int iLimCaracteres, ReportControl& rMemo) const
{
    // With a limit of 0 the block would be empty and the loop would stop, losing the text.
    if (iLimCaracteres < 1)
        iLimCaracteres = 1;
    const int n = int(sTexto.size());
    // Runs until the whole text is placed: every pass places at least one character.
    int atual = 0;  // zero-based position
    while (atual < n) {
        const QString bloco = sTexto.mid(atual, iLimCaracteres);
        QString parte;
        // A ";" inside the block wins over any blank and stays at the end of its line, even when
        // the rest of the text would fit.
        const int pontoVirgula = int(bloco.indexOf(QLatin1Char(';')));
        if (pontoVirgula >= 0) {
            parte = bloco.left(pontoVirgula + 1);
        } else {
            const int ultimoBranco = BuscaDireita(QLatin1Char(' '), bloco);
            if (ultimoBranco == iLimCaracteres || ultimoBranco == iLimCaracteres + 1)
                parte = bloco;
            else if (n - atual > iLimCaracteres)
                parte = ultimoBranco > 0 ? bloco.left(ultimoBranco) : bloco;
            else
                parte = bloco;
        }
        if (parte.isEmpty())
            break;
        // Advances by the full piece before its leading blank is removed; counting afterwards
        // would place the last character twice.
        atual += int(parte.size());
        if (parte.startsWith(QLatin1Char(' ')))
            parte.remove(0, 1);
        // A piece that was a single blank adds no empty line.
        if (!parte.isEmpty())
            rMemo.lines << parte;
    }
}

QString TfrlDANFeRL::QuebraLinha() const
{
    return fQuebraLinhaEmDetalhamentoEspecifico ? QStringLiteral("\r\n") : QStringLiteral(" - ");
}

// Returns the discount as an amount, or as a percentage of the product value when that setting is
// on: 10 on 200 gives 5. The percentage is 0 unless both values are positive, which also avoids
// dividing by zero.
double TfrlDANFeRL::ManterDesPro(double dvProd, double dvDesc) const
{
    if (!FImprimirDescPorc)
        return dvDesc;
    if (dvProd > 0 && dvDesc > 0)
        return dvDesc * 100 / dvProd;
    return 0;
}

// Decides by length alone: 14 characters are a CNPJ, any other non-empty length is labelled CPF.
// The label starts with a blank so it can follow other text.
QString TfrlDANFeRL::TrataDocumento(const QString& sCNPJCPF)
{
    if (sCNPJCPF.isEmpty())
        return QString();
    if (sCNPJCPF.size() == 14)
        return QStringLiteral(" CNPJ: ") + FormatarCNPJDANFE(sCNPJCPF);
    return QStringLiteral(" CPF: ") + FormatarCPFDANFE(sCNPJCPF);
}

QString TfrlDANFeRL::ManterInfAdFisco() const
{
    if (!FNFe || FNFe->InfAdic.infAdFisco.isEmpty())
        return QString();
    QString r = FNFe->InfAdic.infAdFisco;
    // The separator is added only when complementary text exists to follow. InsereLinhas ends a
    // line at its ";" and drops the blank after it.
    if (!FNFe->InfAdic.infCpl.isEmpty())
        r += QStringLiteral("; ");
    return r;
}

QString TfrlDANFeRL::ManterInfCompl() const
{
    return FNFe ? FNFe->InfAdic.infCpl : QString();
}

namespace {

// Joins the entries with ";" and closes with "; ", so two entries give "A: 1;B: 2; ". An empty
// collection gives an empty string, leaving no stray separator.
template <class Colecao, class Texto>
QString ListaComSeparadores(const Colecao& c, Texto&& texto)
{
    if (c.Count() == 0)
        return QString();
    QString r;
    for (int i = 0; i < c.Count(); ++i) {
        r += texto(c.Items(i));
        if (i < c.Count() - 1)
            r += QLatin1Char(';');
    }
    return r + QStringLiteral("; ");
}

QString TextoIndicadorProcesso(TfisIndicadorProcesso ind)
{
    switch (ind) {
    case ipSEFAZ: return QStringLiteral("SEFAZ");
    case ipJusticaFederal: return QStringLiteral("JUSTIÇA FEDERAL");
    case ipJusticaEstadual: return QStringLiteral("JUSTIÇA ESTADUAL");
    case ipSecexRFB: return QStringLiteral("SECEX / RFB");
    case ipOutros: break;
    }
    return QStringLiteral("OUTROS");
}

}  // namespace

QString TfrlDANFeRL::ManterInfContr() const
{
    if (!FNFe)
        return QString();
    return ListaComSeparadores(FNFe->InfAdic.obsCont, [](const auto& o) {
        return o.xCampo + QStringLiteral(": ") + o.xTexto;
    });
}

QString TfrlDANFeRL::ManterObsFisco() const
{
    if (!FNFe)
        return QString();
    return ListaComSeparadores(FNFe->InfAdic.obsFisco, [](const auto& o) {
        return o.xCampo + QStringLiteral(": ") + o.xTexto;
    });
}

QString TfrlDANFeRL::ManterProcreferenciado() const
{
    if (!FNFe)
        return QString();
    return ListaComSeparadores(FNFe->InfAdic.procRef, [](const auto& p) {
        return QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p.nProc + QStringLiteral(" - ORIGEM: ")
               + TextoIndicadorProcesso(p.indProc);
    });
}

// Any orientation other than portrait or landscape leaves the limits as they were, which is 0 in a
// new form; such a layout has to set its own.
void TfrlDANFeRL::DefinirLimitesLinhas(TOrientacaoDANFe AOrientacao)
{
    if (AOrientacao == odRetrato) {
        iLimiteLinhas = 10;
        iLimiteCaracteresLinha = 81;
        iLimiteCaracteresContinuacao = 129;
    } else if (AOrientacao == odPaisagem) {
        iLimiteLinhas = 12;
        iLimiteCaracteresLinha = 142;
        iLimiteCaracteresContinuacao = 204;
    }
}

QString TfrlDANFeRL::ManterCodigoDe(const QString& scEAN, const QString& scProd) const
{
    // The parent is the Owner given to the factory. When it is a DANFE printer, its own code rule
    // applies; with no parent or another kind, the trimmed product code is used.
    if (const auto* impressora = dynamic_cast<const REVAzAZaDANFEClass*>(parent()))
        return impressora->ManterCodigo(scEAN, scProd);
    return scProd.trimmed();
}

QString TfrlDANFeRL::ManterNomeImpressoDe(const QString& sXNome, const QString& sXFant) const
{
    // The trade name replaces the legal name only when the setting is on and the trade name is
    // filled in.
    return (fImprimeNomeFantasia && !sXFant.isEmpty()) ? sXFant : sXNome;
}

QString TfrlDANFeRL::FormatQuantidadeDe(double dValor, bool dForcarDecimais) const
{
    // Format, decimals and mask come from this form's stored settings, not from the owner, so
    // notes in one job can differ.
    return FormatarQuantidadeDANFE(dValor, dForcarDecimais, fFormato, FCasasDecimaisqCom, fMask_qCom);
}

QString TfrlDANFeRL::FormatValorUnitarioDe(double dValor) const
{
    return FormatarValorUnitarioDANFE(dValor, fFormato, FCasasDecimaisvUnCom, fMask_vUnCom);
}
