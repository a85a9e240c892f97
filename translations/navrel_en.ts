<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name></name>
    <message id="Primo">
        <source></source>
        <translation>First</translation>
    </message>
    <message id="Indietro">
        <source></source>
        <translation>Previous</translation>
    </message>
    <message id="Avanti">
        <source></source>
        <translation>Next</translation>
    </message>
    <message id="Ultimo">
        <source></source>
        <translation>Last</translation>
    </message>
    <message id="Aggiungi">
        <source></source>
        <translation>Add</translation>
    </message>
    <message id="Elimina">
        <source></source>
        <translation>Delete</translation>
    </message>
    <message id="Modifica">
        <source></source>
        <translation>Edit</translation>
    </message>
    <message id="Salva">
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="Annulla">
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Cerca,ordina,stampa...">
        <source></source>
        <translation>Search, sort, print...</translation>
    </message>
    <message id="Voce n°">
        <source></source>
        <translation>Record no.</translation>
    </message>
    <message id="Archivio vuoto">
        <source></source>
        <translation>No records</translation>
    </message>
    <message id="Nessuna voce">
        <source></source>
        <translation>No records</translation>
    </message>
    <message id="1 voce">
        <source></source>
        <translation>1 record</translation>
    </message>
    <message id="%1 voci">
        <source></source>
        <translation>%1 records</translation>
    </message>
    <message id="Funzione">
        <source></source>
        <translation>Function</translation>
    </message>
    <message id="nella voce">
        <source></source>
        <translation>in the field</translation>
    </message>
    <message id="secondo la voce">
        <source></source>
        <translation>by the field</translation>
    </message>
    <message id="il testo....">
        <source></source>
        <translation>the text....</translation>
    </message>
    <message id="in senso....">
        <source></source>
        <translation>in order....</translation>
    </message>
    <message id="crescente">
        <source></source>
        <translation>ascending</translation>
    </message>
    <message id="decrescente">
        <source></source>
        <translation>descending</translation>
    </message>
    <message id="Risultati ricerca...">
        <source></source>
        <translation>Search results...</translation>
    </message>
    <message id="Chiudi e accetta la selezione">
        <source></source>
        <translation>Close and keep the selection</translation>
    </message>
    <message id="Chiudi e ripristina il database">
        <source></source>
        <translation>Close and restore all records</translation>
    </message>
    <message id="Seleziona le voci da stampare...">
        <source></source>
        <translation>Select the fields to print...</translation>
    </message>
    <message id="Per tutte le voci non occorre selezionare...">
        <source></source>
        <translation>To print every field, select none...</translation>
    </message>
    <message id="Stampa voci">
        <source></source>
        <translation>Print fields</translation>
    </message>
    <message id="Anteprima di stampa">
        <source></source>
        <translation>Print preview</translation>
    </message>
    <message id="Chiudi sezione di stampa">
        <source></source>
        <translation>Close the print section</translation>
    </message>
    <message id="La sorgente dati %1 non indica quale tabella stampare: dopo SELECT occorrono FROM e il nome della tabella tra parentesi quadre, come in SELECT * FROM [Clienti].">
        <source></source>
        <translation>The record source %1 does not name the table to print: after SELECT it needs FROM and the table&apos;s name in square brackets, as in SELECT * FROM [Customers].</translation>
    </message>
    <message id="Non è possibile preparare l'anteprima di stampa della sorgente dati %1.">
        <source></source>
        <translation>The print preview of the record source %1 cannot be prepared.</translation>
    </message>
    <message id="Errore %1: %2">
        <source></source>
        <translation>Error %1: %2</translation>
    </message>
    <message id="Cerca">
        <source></source>
        <translation>Search</translation>
    </message>
    <message id="Ordina">
        <source></source>
        <translation>Sort</translation>
    </message>
    <message id="Stampa">
        <source></source>
        <translation>Print</translation>
    </message>
    <message id="n°">
        <source></source>
        <translation>no.</translation>
    </message>
    <message id="Fonte dati DB non connessa o con errori.... Assicurarsi di avere caricato un controllo DataBase , di avere impostato il percorso quindi la sorgente dati. Alla fine assegnare alla proprietà NomeDB il controllo DataBase selezionandolo dalla lista generata in modo automatico!!">
        <source></source>
        <translation>The data source is not connected or has errors. Make sure that a data control is on the form and that its database and record source are set, then name that data control in the navigator&apos;s NomeDB property, choosing it from the list.</translation>
    </message>
    <message id="Fonte DB non connessa...">
        <source></source>
        <translation>Data source not connected</translation>
    </message>
    <message id="Il database utilizzato presenta indici o voci che non possono essere nulli.... Analizzare il database e i campi correlati!!">
        <source></source>
        <translation>The database refused the change: it has indexes, rules or fields that cannot be empty. Check the record and its related fields.</translation>
    </message>
    <message id="Errore indici correlati">
        <source></source>
        <translation>Record not accepted</translation>
    </message>
    <message id="Modifica non salvata">
        <source></source>
        <translation>Change not saved</translation>
    </message>
    <message id="Inizio archivio">
        <source></source>
        <translation>Start of records</translation>
    </message>
    <message id="Fine archivio">
        <source></source>
        <translation>End of records</translation>
    </message>
    <message id="Nuova voce">
        <source></source>
        <translation>New record</translation>
    </message>
    <message id="Eliminazione voce">
        <source></source>
        <translation>Deleting record</translation>
    </message>
    <message id="Sei sicuro di eliminare la voce n°">
        <source></source>
        <translation>Do you really want to delete record no.</translation>
    </message>
    <message id="Attenzione...!!">
        <source></source>
        <translation>Warning</translation>
    </message>
    <message id="Voce eliminata">
        <source></source>
        <translation>Record deleted</translation>
    </message>
    <message id="Modifica voce">
        <source></source>
        <translation>Editing record</translation>
    </message>
    <message id="Modifica effettuata">
        <source></source>
        <translation>Change saved</translation>
    </message>
    <message id="Modifica annullata">
        <source></source>
        <translation>Change cancelled</translation>
    </message>
    <message id="Ricerca non possibile">
        <source></source>
        <translation>Search not possible</translation>
    </message>
</context>
</TS>
