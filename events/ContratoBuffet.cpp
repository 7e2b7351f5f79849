/*
 * Produces a party contract by filling the tags of an ODT template and saving the result under the
 * order number. The caller gets the paths, the tag values and one text per list tag from the
 * helpers here, then hands them to the generator. The generator works on a temporary copy,
 * replaces the single values in the order given, then the lists, and saves to a separate folder.
 * Progress and tolerable problems go through optional callbacks, while a missing template or an
 * output folder that cannot be created raises an exception.
 */
#include "events/ContratoBuffet.h"

#include <QDir>
#include <algorithm>
#include <tuple>
#include <QFile>
#include <QFileInfo>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/DocumentoTexto.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace contrato {

// The names are appended directly, so `pastaPrograma` must end with a separator. The number is not
// padded: order 57 gives Contrato_57.odt, and the same order gives the same path each time.
Caminhos CaminhosContrato(const QString& pastaPrograma, int numeroPedido)
{
    Caminhos c;
    c.modelo = pastaPrograma + QStringLiteral("Contrato/Contrato.odt");
    c.copia = pastaPrograma + QStringLiteral("Contrato/ContratoTemp.odt");
    c.pastaSalvos = pastaPrograma + QStringLiteral("Contratos_Salvos");
    c.salvo = c.pastaSalvos + QStringLiteral("/Contrato_") + QString::number(numeroPedido) + QStringLiteral(".odt");
    return c;
}

namespace {

// An invalid date gives an empty text, so its tag is replaced by nothing instead of by a made-up
// date.
QString data(const char* mascara, const QDate& d)
{
    return d.isValid() ? FormatDateTime(QString::fromLatin1(mascara), TDateTime(d)) : QString();
}

}  // namespace

// The order of the result matters, because the replacements are applied one after another. The
// phrases for absent documents come first: once the bare tag had been replaced by an empty value,
// the phrase with its label would no longer be found.
Substituicoes ValoresDoContrato(const DadosContrato& d)
{
    // A document the client does not have leaves the parties line with its label: the phrase
    // ", CNPJ <cnpjcliente>" goes as a whole, so a person reads "CPF ..., residente em".
    Substituicoes semDocumento;
    // A value of blanks only counts as absent. The phrase must stand in the template exactly like
    // this, comma and spaces included, to be removed with its label.
    for (const auto& [rotulo, tag, valor] : {std::tuple{", CPF ", "<cpfcliente>", &d.cpf}, std::tuple{", CNPJ ", "<cnpjcliente>", &d.cnpj},
                                             std::tuple{", RG ", "<rgcliente>", &d.rg}})
        if (valor->trimmed().isEmpty()) semDocumento.append({QString::fromLatin1(rotulo) + QString::fromLatin1(tag), QString()});
    // The bare document tags stay in the list even when empty, so that occurrences outside those
    // phrases are cleared too. The contract number is padded to six digits, 57 becoming "000057";
    // longer numbers are not cut.
    return semDocumento + Substituicoes{
        {QStringLiteral("<nomeempresa>"), d.nomeEmpresa},
        {QStringLiteral("<cidadeempresa>"), d.cidadeEmpresa},
        {QStringLiteral("<numerocontrato>"), QStringLiteral("%1").arg(d.numero, 6, 10, QLatin1Char('0'))},
        {QStringLiteral("<nomecliente>"), d.nomeCliente},
        {QStringLiteral("<cpfcliente>"), d.cpf},
        {QStringLiteral("<cnpjcliente>"), d.cnpj},
        {QStringLiteral("<rgcliente>"), d.rg},
        {QStringLiteral("<enderecocliente>"), d.endereco + QStringLiteral(" Nº ") + d.enderecoNumero},
        {QStringLiteral("<cidadecliente>"), d.cidade},
        {QStringLiteral("<bairrocliente>"), d.bairro},
        {QStringLiteral("<ufcliente>"), d.uf},
        {QStringLiteral("<enderecoevento>"), d.salao.trimmed()},
        {QStringLiteral("<temaevento>"), d.tema.trimmed()},
        {QStringLiteral("<pacoteevento>"), d.pacote.trimmed()},
        {QStringLiteral("<horarioinicio>"), d.horarioInicio.trimmed()},
        {QStringLiteral("<horariofinal>"), d.horarioFim.trimmed()},
        {QStringLiteral("<valorcontrato>"), d.valorContrato},
        {QStringLiteral("<valorextenso>"), d.valorExtenso},
        {QStringLiteral("<diaevento>"), data("dd", d.dataEvento)},
        {QStringLiteral("<mesevento>"), data("mmmm", d.dataEvento)},
        {QStringLiteral("<anoevento>"), data("yyyy", d.dataEvento)},
        {QStringLiteral("<dataevento>"), data("dddddd", d.dataEvento)},
        {QStringLiteral("<diacontrato>"), data("dd", d.dataContrato)},
        {QStringLiteral("<mescontrato>"), data("mmmm", d.dataContrato)},
        {QStringLiteral("<anocontrato>"), data("yyyy", d.dataContrato)},
        {QStringLiteral("<datacontrato>"), data("dddddd", d.dataContrato)},
        {QStringLiteral("<quantidadeconvidados>"), d.quantidadeConvidados.trimmed()},
    };
}

// The position in this list is the contract between the functions: the generator takes the text
// for tag i from entry i of its `listas` argument, and TextosSemLista uses the same order. A
// change here must be made in all of them.
const QStringList& TagsDeLista()
{
    static const QStringList tags{QStringLiteral("<aniversariantes>"), QStringLiteral("<tagpacote>"), QStringLiteral("<tagadicional>"),
                                  QStringLiteral("<formaspagamento>"), QStringLiteral("<chequesemitidos>")};
    return tags;
}

const QStringList& TextosSemLista()
{
    static const QStringList textos{QStringLiteral("Nenhum aniversáriante definido."), QStringLiteral("Nenhum item do pacote definido."),
                                    QStringLiteral("Nenhum item do pacote adicional definido."),
                                    QStringLiteral("Nenhum pagamento definido."), QStringLiteral("Nenhum cheque emitido.")};
    return textos;
}

// Gives the age of the birthday nearest to the event, not the age reached on that day, since a
// party may be held shortly before or after the birthday. Without an event date, today is used. A
// birth on 29 February counts as 28 February in common years.
int IdadeComemorada(const QDate& nascimento, const QDate& dataEvento)
{
    if (!nascimento.isValid()) return 1;
    const QDate dia = dataEvento.isValid() ? dataEvento : Clock::Today();
    int anos = dia.year() - nascimento.year();
    const QDate aniversario = nascimento.addYears(anos);
    if (aniversario > dia) {
        // Birthday still ahead in the event's year: born 20/12/2010 with the event on 10/01/2015,
        // anos starts at 5, but the last birthday is 21 days back and the next 344 ahead, so the
        // result is 4.
        if (nascimento.addYears(anos - 1).daysTo(dia) < dia.daysTo(aniversario)) --anos;
    } else if (dia.daysTo(nascimento.addYears(anos + 1)) < aniversario.daysTo(dia)) {
        // Birthday already past in that year: born 05/01/2010 with the event on 28/12/2014, anos
        // is 4, but the next birthday is only 8 days away, so the party is for 5. On a tie neither
        // branch changes the age.
        ++anos;
    }
    // A party before or close to birth would give zero or less; the lowest age shown is 1.
    return std::max(anos, 1);
}

QString LinhaAniversariante(int idade, const QString& nome)
{
    return QStringLiteral(" * Comemorando : ") + QString::number(idade) + (idade <= 1 ? QStringLiteral(" ano ") : QStringLiteral(" anos "))
           + QStringLiteral("  Aniversáriante: ") + nome;
}

QString LinhaItemPacote(const QString& descricao) { return QStringLiteral(" * ") + descricao; }

QString LinhaAdicional(const QString& descricao, const Money& quantidade, const QString& unidade, const Money& valor,
                       const QString& cortesia)
{
    // The quantity goes with the unit price, so that the client reads what the extra comes to.
    return QStringLiteral(" * ") + descricao + QStringLiteral("  Qtde:") + FormatCurr(QStringLiteral("0.##"), quantidade)
           + QStringLiteral("  Un.Medida:") + unidade + QStringLiteral("  Valor:")
           + FormatCurr(QStringLiteral("R$ 0.00"), valor) + QStringLiteral("  Cortesia:") + cortesia;
}

// An invalid due date leaves the space after its label empty, and the rest of the line is kept.
QString LinhaPagamento(const QString& tipoDocumento, int parcela, int parcelaDe, const QDate& vencimento, const Money& valor)
{
    return tipoDocumento + QStringLiteral(" Parcela:") + QString::number(parcela) + QLatin1Char('/') + QString::number(parcelaDe)
           + QStringLiteral("  Vencimento: ")
           + (vencimento.isValid() ? DateToStr(TDateTime(vencimento)) : QString()) + QStringLiteral(" Valor: ")
           + FormatCurr(QStringLiteral("#,##0.00"), valor);
}

// The cheque number is padded to six digits, so 123 is printed as 000123.
QString LinhaCheque(const QString& banco, const QString& agencia, const QString& conta, int numeroCheque, const QDate& vencimento,
                    const Money& valor)
{
    return banco + QStringLiteral(" Agência:") + agencia + QStringLiteral(" Conta:") + conta + QStringLiteral(" Ch.Nº: ")
           + QStringLiteral("%1").arg(numeroCheque, 6, 10, QLatin1Char('0')) + QStringLiteral("  Vencimento: ")
           + (vencimento.isValid() ? DateToStr(TDateTime(vencimento)) : QString()) + QStringLiteral("  Valor: ")
           + FormatCurr(QStringLiteral("#,##0.00"), valor);
}

// Every line ends with a line break, the last one included; an empty list gives the single line
// `nenhum`, so the result is not blank where the tag stood.
QString TextoLista(const QStringList& linhas, const QString& nenhum)
{
    QString out;
    for (const QString& l : linhas.isEmpty() ? QStringList{nenhum} : linhas) out += l + QLatin1Char('\n');
    return out;
}

QString AvisoTagAusente(const QString& tag) { return QStringLiteral("NÃO ACHOU O TEXTO...\nTag:\"") + tag + QStringLiteral("\""); }

// The entries of `listas` must follow the order of TagsDeLista. The temporary copy is left in
// place at the end and removed by the next run.
QString GeraContrato(const Caminhos& caminhos, const Substituicoes& valores, const QStringList& listas, const Avisos& avisos)
{
    auto passo = [&](const char* texto) {
        if (avisos.passo) avisos.passo(QString::fromUtf8(texto));
    };
    auto aviso = [&](const QString& texto) {
        if (avisos.aviso) avisos.aviso(texto);
    };
    passo(">>>Limpa Arq. Antigos...");
    // A leftover copy that cannot be deleted, for instance because another program holds it open,
    // gives only a warning; the work goes on without a copy.
    if (QFileInfo::exists(caminhos.copia) && !QFile::remove(caminhos.copia))
        aviso(QStringLiteral("Atenção...\nArquivo temporário Word não excluido!"));
    passo(">>>Backup Arq. Original...");
    if (!QFileInfo(caminhos.modelo).isFile())
        throw EKorva(QStringLiteral("Modelo do contrato não encontrado: ") + QDir::toNativeSeparators(caminhos.modelo));
    QDir().mkpath(QFileInfo(caminhos.copia).absolutePath());
    // QFile::copy does not overwrite, so a leftover copy makes it return false and the template
    // itself is opened below.
    const bool copiou = QFile::copy(caminhos.modelo, caminhos.copia);
    // The copy can inherit a read-only state from the template, which could block its removal in
    // the next run.
    if (copiou) QFile::setPermissions(caminhos.copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    passo(">>>Criando Documento...");
    TDocumentoTexto doc;
    // The template itself is only read: without a working copy it is opened directly.
    doc.Abrir(copiou ? caminhos.copia : caminhos.modelo);
    for (const auto& [tag, valor] : valores) {
        // These tags only mark where a group of values begins, for the progress text. Reordering
        // the value list would change when the messages appear.
        if (tag == QLatin1String("<numerocontrato>")) passo(">>>Dados do Cliente...");
        else if (tag == QLatin1String("<valorcontrato>")) passo(">>>Valor do Contrato...");
        else if (tag == QLatin1String("<diaevento>")) passo(">>>Datas do Contrato...");
        else if (tag == QLatin1String("<quantidadeconvidados>")) passo(">>>Dados do Contrato...");
        doc.SubstituirTodos(tag, valor);
    }
    passo(">>>Tabelas do Contrato...");
    const QStringList& tags = TagsDeLista();
    // A missing entry in `listas` yields an empty text. A tag that is not found is reported, and
    // the remaining lists are still filled.
    for (int i = 0; i < tags.size(); ++i)
        if (!doc.SubstituirProximo(tags.at(i), listas.value(i))) aviso(AvisoTagAusente(tags.at(i)));

    passo(">>>Finalizar Contrato...");
    passo(">>>Salva Novo Contratos...");
    // mkpath also succeeds when the folder already exists, so only a real failure stops the run
    // before saving.
    if (!QDir().mkpath(caminhos.pastaSalvos))
        throw EKorva(QStringLiteral("Não foi possível criar a pasta ") + QDir::toNativeSeparators(caminhos.pastaSalvos));
    doc.SalvarComo(caminhos.salvo);
    doc.Fechar();
    return caminhos.salvo;
}

}  // namespace contrato
