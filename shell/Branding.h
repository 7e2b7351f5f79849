// Texts of the product family's branding, kept in one place: titles, the running-
// instance title and the maker's contact line.
#pragma once

#include <QString>

struct TBranding {
    // Title of the window whose presence means the program already runs, and the
    // message shown then.
    QString tituloInstancia = QStringLiteral("Dovrin");
    QString mensagemInstancia = QStringLiteral("O programa Dovrin já está sendo executado");
    QString tituloAplicacao = QStringLiteral("Korva - Eventos");
    QString tituloJanela = QStringLiteral("Korva - Administração Buffet (Edição Brisal)");
    QString tituloLongo = QStringLiteral("Korva - Sistema de Gestão Comercial - Buffet Infantil e Eventos");
    QString foneSuporte = QStringLiteral("(00) 00000-0000");
    QString emailContato = QStringLiteral("contato@korva.com.br");
};

// The branding in force (one object for the whole program).
TBranding& Branding();
