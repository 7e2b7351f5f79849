/*
 * Base for slip printers: it keeps a two-way link with one boleto component, works out file and
 * logo paths, and turns the PDF, HTML and JPG requests into an ordinary print run. Each request
 * goes through GerarArquivo, which swaps the output settings, calls Imprimir and puts the settings
 * back. A component with at least one title must be attached before that, or Imprimir raises an
 * error. Bare file names and the default logo folder both hang from the program folder.
 */
#include "bankslips/ZUZuBoletoFC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuUtil.h"

namespace {
// An empty string means no folder was set, so assigning an empty one brings the default back.
QString& pastaProgramaDefinida()
{
    static QString pasta;
    return pasta;
}
}  // namespace

QString TZUZuBoletoFCClass::PastaPrograma()
{
    if (!pastaProgramaDefinida().isEmpty())
        return pastaProgramaDefinida();
    // applicationDirPath needs a live application object; without one the current directory stands
    // in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void TZUZuBoletoFCClass::setPastaPrograma(const QString& pasta)
{
    pastaProgramaDefinida() = pasta;
}

TZUZuBoletoFCClass::TZUZuBoletoFCClass(QObject* AOwner) : QObject(AOwner) {}

TZUZuBoletoFCClass::~TZUZuBoletoFCClass()
{
    if (fZUZuBoleto)
        fZUZuBoleto->setZUZuBoletoFC(nullptr);
}

TZUZuBoleto* TZUZuBoletoFCClass::ZUZuBoleto() const
{
    return fZUZuBoleto.data();
}

// The new link is stored before either component is told, so a call back with the same value stops
// at the first test instead of recursing.
void TZUZuBoletoFCClass::setZUZuBoleto(TZUZuBoleto* AValue)
{
    if (AValue == fZUZuBoleto.data())
        return;
    TZUZuBoleto* anterior = fZUZuBoleto.data();
    fZUZuBoleto = AValue;
    if (anterior && anterior->ZUZuBoletoFC())
        anterior->setZUZuBoletoFC(nullptr);
    if (AValue)
        AValue->setZUZuBoletoFC(this);
}

QString TZUZuBoletoFCClass::NomeArquivo() const
{
    QString nome = fNomeArquivo;
    const bool temPasta = nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'));
    if (!temPasta)
        nome = QDir(PastaPrograma()).filePath(nome);
    return nome.trimmed();
}

// The default is worked out on first use and then kept, so a later change of program folder does
// not move it.
QString TZUZuBoletoFCClass::DirLogo()
{
    if (fDirLogo.isEmpty())
        fDirLogo = QDir(PastaPrograma()).filePath(QStringLiteral("Logos"));
    return fDirLogo;
}

void TZUZuBoletoFCClass::setDirLogo(const QString& v)
{
    QString d = v.trimmed();
    // "Logos//" becomes "Logos", since ArquivoLogo adds its own separator; a lone "/" becomes
    // empty, which selects the default folder.
    while (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    fDirLogo = d;
}

QString TZUZuBoletoFCClass::ArquivoLogo()
{
    const int numero = fZUZuBoleto ? fZUZuBoleto->Banco()->Numero() : 0;
    return DirLogo() + QLatin1Char('/') + ZUZu::ZeroFill(numero, 3) + QStringLiteral(".bmp");
}

void TZUZuBoletoFCClass::CarregaLogo(QImage& PictureLogo, int NumeroBanco)
{
    // A handler replaces the file lookup entirely. Otherwise a missing or unreadable file leaves
    // the caller's image as it was.
    if (OnObterLogo) {
        OnObterLogo(PictureLogo, NumeroBanco);
        return;
    }
    const QString arquivo = ArquivoLogo();
    if (QFileInfo::exists(arquivo)) {
        QImage img(arquivo);
        if (!img.isNull())
            PictureLogo = img;
    }
}

QString TZUZuBoletoFCClass::TituloRelatorio() const
{
    TZUZuBoleto* b = fZUZuBoleto.data();
    if (!b)
        return QString();
    TZUZuCedente* c = b->Cedente();
    return QStringLiteral("Boleto - ") + b->Banco()->Nome() + QStringLiteral(" Ag:") + c->Agencia()
        + QLatin1Char('-') + c->AgenciaDigito + QStringLiteral(" Conta:") + c->Conta() + QLatin1Char('-')
        + c->ContaDigito;
}

void TZUZuBoletoFCClass::Imprimir()
{
    if (!fZUZuBoleto)
        RaiseBoleto(QStringLiteral("Componente não está associado a ZUZuBoleto"));
    if (fZUZuBoleto->ListadeBoletos().Count() == 0)
        RaiseBoleto(QStringLiteral("Lista de Boletos está vazia"));
}

void TZUZuBoletoFCClass::GerarArquivo(TZUZuBoletoFCFiltro filtro, bool nomePadraoPdf)
{
    QString nome = NomeArquivo();
    if (nome.isEmpty())
        RaiseBoleto(QStringLiteral("NomeArquivo não especificado"));
    if (nomePadraoPdf && (QFileInfo(nome).fileName().isEmpty() || QFileInfo(nome).isDir())) {
        if (!nome.endsWith(QLatin1Char('/')))
            nome += QLatin1Char('/');
        // With no name set, NomeArquivo yields the program folder, so "/app" becomes
        // "/app/boleto.pdf". The field keeps this name after the call, unlike the settings
        // restored below.
        fNomeArquivo = nome + QStringLiteral("boleto.pdf");
    }

    const TZUZuBoletoFCFiltro filtroAnterior = Filtro;
    const bool previewAnterior = MostrarPreview;
    const bool setupAnterior = MostrarSetup;
    const QString impressoraAnterior = PrinterName;
    Filtro = filtro;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    auto restaurar = [&] {
        Filtro = filtroAnterior;
        MostrarPreview = previewAnterior;
        MostrarSetup = setupAnterior;
        PrinterName = impressoraAnterior;
    };
    try {
        Imprimir();
    } catch (...) {
        // Restored on failure too, so a failed export does not leave the preview and setup
        // switched off for the next print.
        restaurar();
        throw;
    }
    restaurar();
}

void TZUZuBoletoFCClass::GerarPDF()
{
    GerarArquivo(fiPDF, true);
}

void TZUZuBoletoFCClass::GerarHTML()
{
    GerarArquivo(fiHTML, false);
}

void TZUZuBoletoFCClass::GerarJPG()
{
    GerarArquivo(fiJPG, false);
}
