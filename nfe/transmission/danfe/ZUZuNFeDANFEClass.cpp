/*
 * Turns note data into the text a printed DANFE shows, and holds the base class that report
 * printers build on. Free functions format numbers and documents with Brazilian settings, and the
 * class methods call them with the decimal counts and masks kept in its TCasasDecimais. The class
 * is also one half of a two-way link with the NF-e component: each side points to the other, so
 * linking and destruction update both. That link supplies the notes and settings from which the
 * PDF folder is worked out. The print operations in this class only throw.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"

#include <cmath>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/ZUZuTexto.h"

// ==== TCasasDecimais

TCasasDecimais::TCasasDecimais(QObject* AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("CasasDecimais"));
}

void TCasasDecimais::Set_qCom(int AValue)
{
    // A count outside 0 to 4 is not clamped to the nearest limit but replaced by 2, so 5 gives 2,
    // not 4.
    F_qCom = (AValue >= 0 && AValue <= 4) ? AValue : 2;
}

void TCasasDecimais::Set_vUnCom(int AValue)
{
    // Same rule as for quantities, but unit prices may have up to 10 decimals; 11 gives 2.
    F_vUnCom = (AValue >= 0 && AValue <= 10) ? AValue : 2;
}

// ==== Number and document texts

QString MascaraDecimais(int decimais)
{
    // Zero or negative counts give a plain integer mask, without the grouping comma or a dangling
    // decimal point. A count of 3 gives ",0.000".
    if (decimais < 1)
        return QStringLiteral("0");
    return QStringLiteral(",0.") + QString(decimais, QLatin1Char('0'));
}

QString FormatarNumeroBR(double valor, const QString& mascara)
{
    // The program's formatter reads only the settings it is given, never the process locale.
    return FormatFloat(mascara.isEmpty() ? QStringLiteral(",0.00") : mascara, valor, FormatSettings::ptBR());
}

QString FormatarQuantidadeDANFE(double valor, bool forcarDecimais, TDetFormato formato, int decimais,
                                const QString& mascara)
{
    // With two decimals and no mask format, 12.5 becomes "12,50". A whole 12 goes through
    // FloatToStr and prints without decimals, unless forcarDecimais is set, which gives "12,00".
    // The caller's mask counts only when formato is tdetMascara; otherwise it is ignored.
    double inteira = 0;
    const double fracao = std::modf(valor, &inteira);
    if (fracao > 0 || forcarDecimais)
        return FormatarNumeroBR(valor, formato == tdetMascara ? mascara : MascaraDecimais(decimais));
    return FloatToStr(valor, FormatSettings::ptBR());
}

QString FormatarValorUnitarioDANFE(double valor, TDetFormato formato, int decimais, const QString& mascara)
{
    return FormatarNumeroBR(valor, formato == tdetMascara ? mascara : MascaraDecimais(decimais));
}

// The masks are the platform's, shared with the CF-e receipts.
QString FormatarCNPJDANFE(const QString& texto)
{
    return ZUZuTexto::FormatarCNPJ(texto);
}

QString FormatarCPFDANFE(const QString& texto)
{
    return ZUZuTexto::FormatarCPF(texto);
}

QString FormatarCNPJouCPFDANFE(const QString& texto)
{
    return ZUZuTexto::FormatarCNPJouCPF(texto);
}

QString FormatarCEPDANFE(const QString& texto)
{
    return ZUZuTexto::FormatarCEP(texto);
}

QString FormatarFoneDANFE(const QString& texto)
{
    // The leading zero must go before the length is tested: "01133334444" has 11 digits and would
    // otherwise be split as a number with a five-digit prefix. Without the zero it has 10 and
    // becomes "(11)3333-4444". Only one zero is removed.
    QString d = ApenasDigitos(texto);
    if (d.startsWith(QLatin1Char('0')))
        d = d.mid(1);
    if (d.size() == 10)
        return QLatin1Char('(') + d.left(2) + QLatin1Char(')') + d.mid(2, 4) + QLatin1Char('-') + d.mid(6);
    if (d.size() == 11)
        return QLatin1Char('(') + d.left(2) + QLatin1Char(')') + d.mid(2, 5) + QLatin1Char('-') + d.mid(7);
    if (d.size() == 8)
        return d.left(4) + QLatin1Char('-') + d.mid(4);
    if (d.size() == 9)
        return d.left(5) + QLatin1Char('-') + d.mid(5);
    // Any other length comes back as bare digits, without the punctuation of the input.
    return d;
}

// ==== REVAzAZaDANFEClass

REVAzAZaDANFEClass::REVAzAZaDANFEClass(QObject* AOwner)
    : QObject(AOwner), FCasasDecimais(new TCasasDecimais(this))
{
}

REVAzAZaDANFEClass::~REVAzAZaDANFEClass()
{
    if (REVAzAZa* n = FZUZuNFe.data()) {
        // Cleared before the component is told, so a call back into SetZUZuNFe(nullptr) finds
        // nothing to change. The component is detached only if it still points to this object,
        // since another printer may have taken its place.
        FZUZuNFe = nullptr;
        if (n->DANFE() == this)
            n->SetDANFE(nullptr);
    }
}

void REVAzAZaDANFEClass::SetZUZuNFe(QObject* AValue)
{
    // Null is accepted and breaks the link. An object of another type throws here, before either
    // side has changed.
    auto* nfe = dynamic_cast<REVAzAZa*>(AValue);
    if (AValue && !nfe)
        throw ZEDArEZoRadavuvir(QStringLiteral("ZUZuDANFE.NFE deve ser do tipo REVAzAZa"));
    if (nfe == FZUZuNFe.data())
        return;
    REVAzAZa* anterior = FZUZuNFe.data();
    // The new value is stored before either component is called. If SetDANFE calls back here with
    // the same component, the equality test above ends the recursion. The old component is
    // released before the new one is attached.
    FZUZuNFe = nfe;
    if (anterior && anterior->DANFE() == this)
        anterior->SetDANFE(nullptr);
    if (nfe && nfe->DANFE() != this)
        nfe->SetDANFE(this);
}

void REVAzAZaDANFEClass::SetPathPDF(const QString& v)
{
    QString p = v;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A blank path stays blank, so that PathPDF can use its default; adding a slash would turn it
    // into the root folder. "C:\notas" is stored as "C:/notas/".
    if (!p.trimmed().isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    FPathPDF = p;
}

QString REVAzAZaDANFEClass::PathPDF() const
{
    QString pasta = FPathPDF.trimmed();
    if (pasta.isEmpty())
        pasta = ProgramFolder() + QStringLiteral("pdf");
    REVAzAZa* nfe = FZUZuNFe.data();
    if (UsarSeparadorPathPDF && nfe && nfe->NotasFiscais().Count() > 0) {
        // The first loaded note alone decides the model, issuer and date parts of the folder, even
        // when several are loaded.
        const TNFe& nota = nfe->NotasFiscais().Items(0).NFe;
        TArquivosConfNFe& arq = nfe->Configuracoes().Arquivos();
        // The folder follows the note's issue date or the current date, depending on the setting.
        const TDateTime data = arq.EmissaoPathNFe ? NFeW::DataEmissaoDoDocumento(nota) : TDateTime(Clock::Now());
        QString literal;
        if (arq.AdicionarLiteral) {
            const int modelo = nota.Ide.modelo;
            // A note with model 0 takes the name from the component's configured model; an
            // unlisted model leaves the literal empty.
            literal = modelo == 55 ? QStringLiteral("NFe")
                      : modelo == 65 ? QStringLiteral("NFCe")
                      : modelo == 0  ? nfe->GetNomeModeloDFe()
                                     : QString();
        }
        pasta = arq.GetPath(pasta, literal, nota.Emit.CNPJCPF, data, literal);
    }
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

void REVAzAZaDANFEClass::NaoImplementado(const QString& operacao) const
{
    throw ZEDArEZoRadavuvir(operacao + QStringLiteral(" não implementado em: ") + ClassName());
}

// Each operation passes its own name, so the exception tells which one was called on which class.
void REVAzAZaDANFEClass::ImprimirDANFE(const TNFe*) { NaoImplementado(QStringLiteral("Imprimir")); }
void REVAzAZaDANFEClass::ImprimirDANFECancelado(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirCancelado")); }
void REVAzAZaDANFEClass::ImprimirDANFEResumido(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirResumido")); }
void REVAzAZaDANFEClass::ImprimirDANFEPDF(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEPDF")); }
void REVAzAZaDANFEClass::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF")); }
void REVAzAZaDANFEClass::ImprimirEVENTO(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirEVENTO")); }
void REVAzAZaDANFEClass::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
void REVAzAZaDANFEClass::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAO")); }
void REVAzAZaDANFEClass::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF")); }

// ==== Formatters

QString REVAzAZaDANFEClass::ManterCodigo(const QString& scEAN, const QString& scProd) const
{
    const QString ean = scEAN.trimmed();
    // "SEM GTIN" is the standard filler for a product without a barcode, so it counts as no code,
    // in upper or lower case, and the product code is printed.
    if (UsaCodigoEanImpressao && !ean.isEmpty() && ean.toUpper() != QStringLiteral("SEM GTIN"))
        return ean;
    return scProd.trimmed();
}

QString REVAzAZaDANFEClass::ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const
{
    return (ImprimeNomeFantasia && !sXFant.isEmpty()) ? sXFant : sXNome;
}

QString REVAzAZaDANFEClass::FormatQuantidade(double dValor, bool dForcarDecimais) const
{
    const TCasasDecimais& c = CasasDecimais();
    return FormatarQuantidadeDANFE(dValor, dForcarDecimais, c.Formato, c._qCom(), c._Mask_qCom);
}

QString REVAzAZaDANFEClass::FormatValorUnitario(double dValor) const
{
    const TCasasDecimais& c = CasasDecimais();
    return FormatarValorUnitarioDANFE(dValor, c.Formato, c._vUnCom(), c._Mask_vUnCom);
}

QString REVAzAZaDANFEClass::ManterQuantidades(double dQCom, double dQTrib) const
{
    // Decimals are forced so that whole and fractional quantities look alike. With two decimals,
    // 10 and 120 give "10,00" and "120,00" on separate lines; a taxable quantity of zero adds no
    // second line.
    QString r = FormatQuantidade(dQCom, true);
    if (dQTrib > 0)
        r += QStringLiteral("\r\n") + FormatQuantidade(dQTrib, true);
    return r;
}

QString REVAzAZaDANFEClass::ManterValoresUnitarios(double dVCom, double dVTrib) const
{
    // Commercial value first, taxable second, the same order as in ManterQuantidades, so that the
    // lines of both columns correspond.
    QString r = FormatValorUnitario(dVCom);
    if (dVTrib > 0)
        r += QStringLiteral("\r\n") + FormatValorUnitario(dVTrib);
    return r;
}

QString REVAzAZaDANFEClass::ManterUnidades(const QString& sUCom, const QString& sUTrib) const
{
    QString r = sUCom.trimmed();
    if (!sUTrib.trimmed().isEmpty())
        r += QStringLiteral("\r\n") + sUTrib.trimmed();
    return r;
}

QString REVAzAZaDANFEClass::ManterDocreferenciados(const TNFe& aNFE, bool bImprimirDadosDocReferenciados,
                                                   const QString& sQuebraLinha) const
{
    if (!bImprimirDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0)
        return QString();
    QString texto;
    // Writes the label once and puts each reference in parentheses: two NF-e in a row give "NFe
    // Ref.:(key1), (key2)".
    auto acrescentar = [&texto](const QString& rotulo, const QString& detalhe) {
        if (texto.isEmpty())
            texto = rotulo;
        else if (texto.contains(rotulo))
            texto += QStringLiteral(", ");
        else
            texto += QStringLiteral(", ") + rotulo;
        texto += QLatin1Char('(') + detalhe + QLatin1Char(')');
    };
    for (int i = 0; i < aNFE.Ide.NFref.Count(); ++i) {
        // The tests below are independent, not alternatives: each kind of reference filled in this
        // entry is added.
        const auto& ref = aNFE.Ide.NFref.Items(i);
        if (!ref.refNFe.isEmpty()) {
            // In the 44-digit access key, the model follows the state (2 digits), year and month
            // (4) and issuer's CNPJ (14), hence offset 20.
            const QString modelo = ref.refNFe.mid(20, 2);
            const QString rotulo = modelo == QStringLiteral("59")   ? QStringLiteral("CFe-SAT Ref.:")
                                   : modelo == QStringLiteral("65") ? QStringLiteral("NFCe Ref.:")
                                                                    : QStringLiteral("NFe Ref.:");
            acrescentar(rotulo, FormatarChaveAcesso(ref.refNFe));
        }
        if (!ref.refCTe.isEmpty())
            acrescentar(QStringLiteral("CTe Ref.:"), FormatarChaveAcesso(ref.refCTe));
        if (ref.RefECF.modelo != ECFModRefVazio)
            acrescentar(QStringLiteral("ECF Ref.:"), QStringLiteral("modelo: ") + ECFModRefToStr(ref.RefECF.modelo)
                                                         + QStringLiteral(" ECF: ") + ref.RefECF.nECF
                                                         + QStringLiteral(" COO: ") + ref.RefECF.nCOO);
        if (!ref.RefNF.CNPJ.isEmpty())
            acrescentar(QStringLiteral("NF Ref.:"),
                        QStringLiteral("série: ") + QString::number(ref.RefNF.serie) + QStringLiteral(" número: ")
                            + QString::number(ref.RefNF.nNF) + QStringLiteral(" emit: ")
                            + FormatarCNPJDANFE(ref.RefNF.CNPJ) + QStringLiteral(" modelo: ")
                            + QString::number(ref.RefNF.modelo));
        // A producer's note is recognised by its number, not its issuer, who may have a CNPJ or a
        // CPF.
        if (ref.RefNFP.nNF > 0)
            acrescentar(QStringLiteral("NFP Ref.:"),
                        QStringLiteral("série: ") + QString::number(ref.RefNFP.serie) + QStringLiteral(" número: ")
                            + QString::number(ref.RefNFP.nNF) + QStringLiteral(" modelo: ") + ref.RefNFP.modelo
                            + QStringLiteral(" emit: ") + FormatarCNPJouCPFDANFE(ref.RefNFP.CNPJCPF)
                            + QStringLiteral(" IE: ") + ref.RefNFP.IE + QStringLiteral(" UF: ")
                            + CodigoParaUF(ref.RefNFP.cUF));
    }
    // The line break is added once, after the whole list; the early return above leaves it out
    // when there is nothing to print.
    return texto + sQuebraLinha;
}
