<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>designer::DesignSurface</name>
    <message>
        <source>%1: %2, %3 - %4 × %5 twips</source>
        <translation>%1: %2, %3 - %4 × %5 twip</translation>
    </message>
    <message>
        <source>%1: %2 × %3 twips</source>
        <translation>%1: %2 × %3 twip</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Sposta</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Ridimensiona</translation>
    </message>
    <message>
        <source>Resize the form</source>
        <translation>Ridimensiona il form</translation>
    </message>
    <message>
        <source>%1 (%2)
%3, %4 - %5 × %6 twips</source>
        <translation>%1 (%2)
%3, %4 - %5 × %6 twip</translation>
    </message>
    <message>
        <source>Tab order: click the controls in the order Tab should reach them; Esc ends</source>
        <translation>Ordine di tabulazione: fare clic sui controlli nell&apos;ordine in cui Tab deve raggiungerli; Esc termina</translation>
    </message>
    <message>
        <source>%1 takes no focus: it has no place in the tab order</source>
        <translation>%1 non riceve lo stato attivo: non ha posto nell&apos;ordine di tabulazione</translation>
    </message>
    <message>
        <source>%1: TabIndex %2</source>
        <translation>%1: TabIndex %2</translation>
    </message>
</context>
<context>
    <name>designer::DesignerWindow</name>
    <message>
        <source>Save the Form As</source>
        <translation>Salva il form con nome</translation>
    </message>
    <message>
        <source>Forms (*.form);;All files (*)</source>
        <translation>Form (*.form);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Toolbox</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Proprietà</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Salva &amp;con nome...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>C&amp;hiudi</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ripeti</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleziona &amp;tutto</translation>
    </message>
    <message>
        <source>Property Pages...</source>
        <translation>Pagine proprietà...</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormato</translation>
    </message>
    <message>
        <source>Show &amp;Grid</source>
        <translation>Mostra &amp;griglia</translation>
    </message>
    <message>
        <source>&amp;Snap to Grid</source>
        <translation>&amp;Allinea alla griglia</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Undo %1 (Ctrl+Z)</source>
        <translation>Annulla %1 (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo %1 (Ctrl+Y)</source>
        <translation>Ripeti %1 (Ctrl+Y)</translation>
    </message>
    <message>
        <source>  Grid (twips): </source>
        <translation>  Griglia (twip): </translation>
    </message>
    <message>
        <source>The grid&apos;s step, in twips (15 twips = 1 pixel)</source>
        <translation>Il passo della griglia, in twip (15 twip = 1 pixel)</translation>
    </message>
    <message>
        <source>%1: a click on the form, or a rectangle, to place it</source>
        <translation>%1: un clic sul form, o un rettangolo, per collocarlo</translation>
    </message>
    <message>
        <source>A click selects, Ctrl+click adds; drag to move, the handles resize</source>
        <translation>Un clic seleziona, Ctrl+clic aggiunge; trascina per spostare, le maniglie ridimensionano</translation>
    </message>
    <message>
        <source>%1 controls selected; the first, %2, is the one the property pages read</source>
        <translation>%1 controlli selezionati; il primo, %2, è quello che le pagine proprietà leggono</translation>
    </message>
    <message>
        <source>%1 (%2): %3, %4 - %5 × %6 twips</source>
        <translation>%1 (%2): %3, %4 - %5 × %6 twip</translation>
    </message>
    <message>
        <source>%1: %2 × %3 twips</source>
        <translation>%1: %2 × %3 twip</translation>
    </message>
    <message>
        <source>(new)</source>
        <translation>(nuovo)</translation>
    </message>
    <message>
        <source>%1 - %2[*] [design] - Tavrion</source>
        <translation>%1 - %2[*] [progettazione] - Tavrion</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Ta&amp;glia</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>I&amp;ncolla</translation>
    </message>
    <message>
        <source>D&amp;uplicate</source>
        <translation>D&amp;uplica</translation>
    </message>
    <message>
        <source>Properties &amp;Window</source>
        <translation>Finestra &amp;Proprietà</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>&amp;Tab Order</source>
        <translation>Ordine di &amp;tabulazione</translation>
    </message>
    <message>
        <source>Tab &amp;Order...</source>
        <translation>&amp;Elenco dell&apos;ordine di tabulazione...</translation>
    </message>
    <message>
        <source>F5 runs the form over a copy of its data; its events and messages show here.</source>
        <translation>F5 esegue il form su una copia dei suoi dati; i suoi eventi e messaggi compaiono qui.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esecuzione</translation>
    </message>
    <message>
        <source>&amp;Run Output</source>
        <translation>&amp;Risultati dell&apos;esecuzione</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Avvia</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Termina</translation>
    </message>
    <message>
        <source>&amp;Align</source>
        <translation>Alli&amp;nea</translation>
    </message>
    <message>
        <source>&amp;Lefts</source>
        <translation>a &amp;sinistra</translation>
    </message>
    <message>
        <source>&amp;Centres</source>
        <translation>al &amp;centro</translation>
    </message>
    <message>
        <source>&amp;Rights</source>
        <translation>a &amp;destra</translation>
    </message>
    <message>
        <source>&amp;Tops</source>
        <translation>in &amp;alto</translation>
    </message>
    <message>
        <source>&amp;Middles</source>
        <translation>nel &amp;mezzo</translation>
    </message>
    <message>
        <source>&amp;Bottoms</source>
        <translation>in &amp;basso</translation>
    </message>
    <message>
        <source>Make Same Si&amp;ze</source>
        <translation>Stessa &amp;dimensione</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Larghezza</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>&amp;Altezza</translation>
    </message>
    <message>
        <source>&amp;Both</source>
        <translation>&amp;Entrambe</translation>
    </message>
    <message>
        <source>Space &amp;Evenly</source>
        <translation>&amp;Spaziatura uniforme</translation>
    </message>
    <message>
        <source>&amp;Across</source>
        <translation>in &amp;orizzontale</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>in &amp;verticale</translation>
    </message>
    <message>
        <source>&amp;Centre in Form</source>
        <translation>&amp;Centra nel form</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Orizzontalmente</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Verticalmente</translation>
    </message>
    <message>
        <source>&amp;Order</source>
        <translation>&amp;Ordine</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>Porta in &amp;primo piano</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>Porta in &amp;secondo piano</translation>
    </message>
    <message>
        <source>&amp;Lock Controls</source>
        <translation>&amp;Blocca controlli</translation>
    </message>
    <message>
        <source>A setting of the file left out</source>
        <translation>Un&apos;impostazione del file tralasciata</translation>
    </message>
    <message>
        <source>%1 settings of the file left out</source>
        <translation>%1 impostazioni del file tralasciate</translation>
    </message>
</context>
<context>
    <name>designer::FormDesigner</name>
    <message>
        <source>Move</source>
        <translation>Sposta</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Ridimensiona</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation>Modifica %1</translation>
    </message>
    <message>
        <source>Property %1</source>
        <translation>Proprietà %1</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Elimina %1</translation>
    </message>
    <message>
        <source>Delete %1 controls</source>
        <translation>Elimina %1 controlli</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>Aggiungi %1</translation>
    </message>
    <message>
        <source>Property Pages</source>
        <translation>Pagine proprietà</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>The form %1 has been changed.
Save the changes?</source>
        <translation>Il form %1 è stato modificato.
Salvare le modifiche?</translation>
    </message>
    <message>
        <source>Select two controls or more to align; the first selected is the one the others line up with</source>
        <translation>Selezionare due controlli o più da allineare; il primo selezionato è quello a cui si allineano gli altri</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Allinea a sinistra</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Allinea a destra</translation>
    </message>
    <message>
        <source>Align Top</source>
        <translation>Allinea in alto</translation>
    </message>
    <message>
        <source>Align Bottom</source>
        <translation>Allinea in basso</translation>
    </message>
    <message>
        <source>Align Centres</source>
        <translation>Allinea al centro</translation>
    </message>
    <message>
        <source>Align Middles</source>
        <translation>Allinea nel mezzo</translation>
    </message>
    <message>
        <source>Select two controls or more; the others take the size of the first selected</source>
        <translation>Selezionare due controlli o più; gli altri prendono la dimensione del primo selezionato</translation>
    </message>
    <message>
        <source>Make Same Width</source>
        <translation>Stessa larghezza</translation>
    </message>
    <message>
        <source>Make Same Height</source>
        <translation>Stessa altezza</translation>
    </message>
    <message>
        <source>Make Same Size</source>
        <translation>Stessa dimensione</translation>
    </message>
    <message>
        <source>Select three controls or more to space them evenly</source>
        <translation>Selezionare tre controlli o più per spaziarli in modo uniforme</translation>
    </message>
    <message>
        <source>Space Evenly Across</source>
        <translation>Spaziatura uniforme orizzontale</translation>
    </message>
    <message>
        <source>Space Evenly Down</source>
        <translation>Spaziatura uniforme verticale</translation>
    </message>
    <message>
        <source>Select the controls to centre</source>
        <translation>Selezionare i controlli da centrare</translation>
    </message>
    <message>
        <source>Centre Horizontally</source>
        <translation>Centra orizzontalmente</translation>
    </message>
    <message>
        <source>Centre Vertically</source>
        <translation>Centra verticalmente</translation>
    </message>
    <message>
        <source>Centre in Form</source>
        <translation>Centra nel form</translation>
    </message>
    <message>
        <source>Select the controls to bring to the front</source>
        <translation>Selezionare i controlli da portare in primo piano</translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation>Porta in primo piano</translation>
    </message>
    <message>
        <source>Select the controls to send to the back</source>
        <translation>Selezionare i controlli da portare in secondo piano</translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation>Porta in secondo piano</translation>
    </message>
    <message>
        <source>%1 takes no focus, so it has no place in the tab order</source>
        <translation>%1 non riceve lo stato attivo, quindi non ha posto nell&apos;ordine di tabulazione</translation>
    </message>
    <message>
        <source>Tab Order</source>
        <translation>Ordine di tabulazione</translation>
    </message>
    <message>
        <source>Lock %1</source>
        <translation>Blocca %1</translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation>Sblocca %1</translation>
    </message>
    <message>
        <source>Lock %1 controls</source>
        <translation>Blocca %1 controlli</translation>
    </message>
    <message>
        <source>Unlock %1 controls</source>
        <translation>Sblocca %1 controlli</translation>
    </message>
    <message>
        <source>Cut %1</source>
        <translation>Taglia %1</translation>
    </message>
    <message>
        <source>Cut %1 controls</source>
        <translation>Taglia %1 controlli</translation>
    </message>
    <message>
        <source>The clipboard holds no controls</source>
        <translation>Gli Appunti non contengono controlli</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplica</translation>
    </message>
    <message>
        <source>the clipboard</source>
        <translation>gli Appunti</translation>
    </message>
    <message>
        <source>The clipboard holds no controls of a form (%1)</source>
        <translation>Gli Appunti non contengono controlli di un form (%1)</translation>
    </message>
    <message>
        <source>%1 is a %2 and the pasted one a %3: a control array holds controls of one class</source>
        <translation>%1 è un %2 e quello incollato un %3: una matrice di controlli contiene controlli di una sola classe</translation>
    </message>
    <message>
        <source>A control named &apos;%1&apos; already exists.
Do you want to create a control array?</source>
        <translation>Esiste già un controllo denominato &apos;%1&apos;.
Creare una matrice di controlli?</translation>
    </message>
    <message>
        <source>The Connect of %1 holds a password, which the form file keeps for anyone who reads it: give the password in the password file (~/.pgpass) and take it out of Connect</source>
        <translation>Il Connect di %1 contiene una password, che il file del form conserva per chiunque lo legga: indicare la password nel file delle password (~/.pgpass) e toglierla da Connect</translation>
    </message>
</context>
<context>
    <name>designer::PropertyEditors</name>
    <message>
        <source>Palette and system colours</source>
        <translation>Tavolozza e colori di sistema</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Tavolozza</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>picture file</source>
        <translation>file dell&apos;immagine</translation>
    </message>
    <message>
        <source>Load Picture...</source>
        <translation>Carica immagine...</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Vuota</translation>
    </message>
    <message>
        <source>Choose the font</source>
        <translation>Scegli il carattere</translation>
    </message>
</context>
<context>
    <name>designer::PropertyGrid</name>
    <message>
        <source>the name by which the form lists the control</source>
        <translation>il nome con cui il form elenca il controllo</translation>
    </message>
    <message>
        <source>text</source>
        <translation>testo</translation>
    </message>
    <message>
        <source>integer, in twips</source>
        <translation>intero, in twip</translation>
    </message>
    <message>
        <source>integer</source>
        <translation>intero</translation>
    </message>
    <message>
        <source>number</source>
        <translation>numero</translation>
    </message>
    <message>
        <source>True or False</source>
        <translation>True o False</translation>
    </message>
    <message>
        <source>enumeration</source>
        <translation>enumerazione</translation>
    </message>
    <message>
        <source>colour: &amp;H00BBGGRR&amp;, or a system colour</source>
        <translation>colore: &amp;H00BBGGRR&amp;, o un colore di sistema</translation>
    </message>
    <message>
        <source>font</source>
        <translation>carattere</translation>
    </message>
    <message>
        <source>picture: a BMP, PNG or ICO file, none or empty</source>
        <translation>immagine: un file BMP, PNG o ICO, nessuna o vuota</translation>
    </message>
    <message>
        <source>the name of a data control of the form</source>
        <translation>il nome di un controllo dati del form</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Proprietà</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Load Picture</source>
        <translation>Carica immagine</translation>
    </message>
    <message>
        <source>Pictures (*.bmp *.png *.ico);;All files (*)</source>
        <translation>Immagini (*.bmp *.png *.ico);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;The form; a click on a control shows its properties.</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Il form; un clic su un controllo ne mostra le proprietà.</translation>
    </message>
    <message>
        <source>the font&apos;s name</source>
        <translation>il nome del carattere</translation>
    </message>
    <message>
        <source>the font&apos;s size, in points</source>
        <translation>la grandezza del carattere, in punti</translation>
    </message>
    <message>
        <source>Property %1</source>
        <translation>Proprietà %1</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Carattere</translation>
    </message>
    <message>
        <source>the element&apos;s index in a control array, blank outside one</source>
        <translation>l&apos;indice dell&apos;elemento in una matrice di controlli, vuoto fuori da una matrice</translation>
    </message>
    <message>
        <source>the form&apos;s font</source>
        <translation>il carattere del form</translation>
    </message>
    <message>
        <source>its name</source>
        <translation>il suo nome</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vuoto</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>un oggetto</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1 controls&lt;/b&gt;&lt;br&gt;The properties they have in common; a value they do not share is blank.</source>
        <translation>&lt;b&gt;%1 controlli&lt;/b&gt;&lt;br&gt;Le proprietà che hanno in comune; un valore che non condividono è vuoto.</translation>
    </message>
    <message>
        <source>&lt;i&gt;Values:&lt;/i&gt; %1</source>
        <translation>&lt;i&gt;Valori:&lt;/i&gt; %1</translation>
    </message>
    <message>
        <source>%1; newly placed: %2</source>
        <translation>%1; appena collocato: %2</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>sola lettura</translation>
    </message>
    <message>
        <source>not saved with the form</source>
        <translation>non salvato con il form</translation>
    </message>
    <message>
        <source>saved as %1</source>
        <translation>salvato come %1</translation>
    </message>
    <message>
        <source>&lt;i&gt;Default:&lt;/i&gt; %1 &amp;mdash; %2</source>
        <translation>&lt;i&gt;Predefinito:&lt;/i&gt; %1 &amp;mdash; %2</translation>
    </message>
</context>
<context>
    <name>designer::PropertyModel</name>
    <message>
        <source>(None)</source>
        <translation>(Nessuna)</translation>
    </message>
    <message>
        <source>(Empty)</source>
        <translation>(Vuota)</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is not valid: it starts with a letter and holds only letters, digits and _ (40 at most)</source>
        <translation>Il nome &quot;%1&quot; non è valido: inizia con una lettera e contiene solo lettere, cifre e _ (al più 40)</translation>
    </message>
    <message>
        <source>, bold</source>
        <translation>, grassetto</translation>
    </message>
    <message>
        <source>, italic</source>
        <translation>, corsivo</translation>
    </message>
    <message>
        <source>, underlined</source>
        <translation>, sottolineato</translation>
    </message>
    <message>
        <source>, struck out</source>
        <translation>, barrato</translation>
    </message>
    <message>
        <source>(Icon)</source>
        <translation>(Icona)</translation>
    </message>
    <message>
        <source>(Bitmap)</source>
        <translation>(Bitmap)</translation>
    </message>
    <message>
        <source>Scroll Bars</source>
        <translation>Barre di scorrimento</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Active Title Bar</source>
        <translation>Barra del titolo attiva</translation>
    </message>
    <message>
        <source>Inactive Title Bar</source>
        <translation>Barra del titolo inattiva</translation>
    </message>
    <message>
        <source>Menu Bar</source>
        <translation>Barra dei menu</translation>
    </message>
    <message>
        <source>Window Background</source>
        <translation>Sfondo finestra</translation>
    </message>
    <message>
        <source>Window Frame</source>
        <translation>Cornice finestra</translation>
    </message>
    <message>
        <source>Menu Text</source>
        <translation>Testo dei menu</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Testo finestra</translation>
    </message>
    <message>
        <source>Active Title Bar Text</source>
        <translation>Testo del titolo attivo</translation>
    </message>
    <message>
        <source>Active Border</source>
        <translation>Bordo attivo</translation>
    </message>
    <message>
        <source>Inactive Border</source>
        <translation>Bordo inattivo</translation>
    </message>
    <message>
        <source>Application Workspace</source>
        <translation>Area di lavoro</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Evidenziazione</translation>
    </message>
    <message>
        <source>Highlighted Text</source>
        <translation>Testo evidenziato</translation>
    </message>
    <message>
        <source>Button Face</source>
        <translation>Faccia pulsante</translation>
    </message>
    <message>
        <source>Button Shadow</source>
        <translation>Ombra pulsante</translation>
    </message>
    <message>
        <source>Disabled Text</source>
        <translation>Testo disattivato</translation>
    </message>
    <message>
        <source>Button Text</source>
        <translation>Testo pulsante</translation>
    </message>
    <message>
        <source>Inactive Title Bar Text</source>
        <translation>Testo del titolo inattivo</translation>
    </message>
    <message>
        <source>Button Highlight</source>
        <translation>Luce 3D</translation>
    </message>
    <message>
        <source>Button Dark Shadow</source>
        <translation>Ombra scura 3D</translation>
    </message>
    <message>
        <source>Button Light Shadow</source>
        <translation>Chiaro 3D</translation>
    </message>
    <message>
        <source>ToolTip Text</source>
        <translation>Testo descrizione comandi</translation>
    </message>
    <message>
        <source>ToolTip Background</source>
        <translation>Sfondo descrizione comandi</translation>
    </message>
    <message>
        <source>An index is a whole number from 0 to 32767, or blank outside a control array</source>
        <translation>Un indice è un numero intero da 0 a 32767, o vuoto fuori da una matrice di controlli</translation>
    </message>
    <message>
        <source>%1 takes a whole number</source>
        <translation>%1 accetta un numero intero</translation>
    </message>
    <message>
        <source>%1 takes a number</source>
        <translation>%1 accetta un numero</translation>
    </message>
    <message>
        <source>%1 takes True or False</source>
        <translation>%1 accetta True o False</translation>
    </message>
    <message>
        <source>%1 takes one of %2</source>
        <translation>%1 accetta uno tra %2</translation>
    </message>
    <message>
        <source>%1 takes a colour: &amp;H00BBGGRR&amp;, a number or a system colour&apos;s name</source>
        <translation>%1 accetta un colore: &amp;H00BBGGRR&amp;, un numero o il nome di un colore di sistema</translation>
    </message>
    <message>
        <source>a font is set by its parts: Font.Name, Font.Size, Font.Bold, ...</source>
        <translation>un carattere si imposta per parti: Font.Name, Font.Size, Font.Bold, ...</translation>
    </message>
</context>
<context>
    <name>designer::Script</name>
    <message>
        <source>%1 takes nothing after it</source>
        <translation>%1 non accetta nulla dopo di sé</translation>
    </message>
    <message>
        <source>%1: nothing is selected</source>
        <translation>%1: nulla è selezionato</translation>
    </message>
    <message>
        <source>paste takes --array or --rename</source>
        <translation>paste accetta --array o --rename</translation>
    </message>
    <message>
        <source>a pasted control&apos;s name is taken: paste --array makes a control array of them, paste --rename gives it a new name</source>
        <translation>il nome di un controllo incollato è già in uso: paste --array ne fa una matrice di controlli, paste --rename gli dà un nome nuovo</translation>
    </message>
    <message>
        <source>align takes left, right, top, bottom, centre or middle</source>
        <translation>align accetta left, right, top, bottom, centre o middle</translation>
    </message>
    <message>
        <source>tab-order takes the controls&apos; names, in their order</source>
        <translation>tab-order accetta i nomi dei controlli, nel loro ordine</translation>
    </message>
    <message>
        <source>%1 takes the controls&apos; names</source>
        <translation>%1 accetta i nomi dei controlli</translation>
    </message>
    <message>
        <source>there is nothing to undo</source>
        <translation>non c&apos;è nulla da annullare</translation>
    </message>
    <message>
        <source>there is nothing to redo</source>
        <translation>non c&apos;è nulla da ripetere</translation>
    </message>
    <message>
        <source>no command %1; the commands are select, place, set, copy, cut, paste, duplicate, delete, align, same-width, same-height, same-size, space-across, space-down, centre-horizontally, centre-vertically, front, back, tab-order, lock, unlock, undo, redo and save</source>
        <translation>nessun comando %1; i comandi sono select, place, set, copy, cut, paste, duplicate, delete, align, same-width, same-height, same-size, space-across, space-down, centre-horizontally, centre-vertically, front, back, tab-order, lock, unlock, undo, redo e save</translation>
    </message>
    <message>
        <source>the form has no control %1</source>
        <translation>il form non ha un controllo %1</translation>
    </message>
    <message>
        <source>place takes a class and X Y W H in twips</source>
        <translation>place accetta una classe e X Y W H in twip</translation>
    </message>
    <message>
        <source>no control class %1 can be placed</source>
        <translation>nessuna classe di controlli %1 può essere collocata</translation>
    </message>
    <message>
        <source>place: %1 is not a whole number of twips</source>
        <translation>place: %1 non è un numero intero di twip</translation>
    </message>
    <message>
        <source>%1 cannot be placed</source>
        <translation>%1 non può essere collocato</translation>
    </message>
    <message>
        <source>set takes a property and its value</source>
        <translation>set accetta una proprietà e il suo valore</translation>
    </message>
    <message>
        <source>a font&apos;s parts are Font.Name, Font.Size, Font.Bold, Font.Italic, Font.Underline and Font.Strikethrough</source>
        <translation>le parti di un carattere sono Font.Name, Font.Size, Font.Bold, Font.Italic, Font.Underline e Font.Strikethrough</translation>
    </message>
    <message>
        <source>%1 cannot take %2</source>
        <translation>%1 non può assumere %2</translation>
    </message>
    <message>
        <source>%1 has no property %2</source>
        <translation>%1 non ha la proprietà %2</translation>
    </message>
    <message>
        <source>the selection</source>
        <translation>la selezione</translation>
    </message>
    <message>
        <source>%1 is read-only</source>
        <translation>%1 è di sola lettura</translation>
    </message>
    <message>
        <source>tavrion: cannot read the commands %1 (%2)
</source>
        <translation>tavrion: impossibile leggere i comandi %1 (%2)
</translation>
    </message>
    <message>
        <source>tavrion: nothing was saved
</source>
        <translation>tavrion: nulla è stato salvato
</translation>
    </message>
    <message>
        <source>tavrion: cannot write %1 (%2)
</source>
        <translation>tavrion: impossibile scrivere %1 (%2)
</translation>
    </message>
    <message>
        <source>no control class %1 can be placed (did you mean %2?)</source>
        <translation>nessuna classe di controlli %1 può essere collocata (forse %2?)</translation>
    </message>
</context>
<context>
    <name>designer::TabOrderDialog</name>
    <message>
        <source>Tab Order</source>
        <translation>Ordine di tabulazione</translation>
    </message>
    <message>
        <source>The controls in the order Tab reaches them:</source>
        <translation>I controlli nell&apos;ordine in cui Tab li raggiunge:</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Sposta in &amp;su</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Sposta in &amp;giù</translation>
    </message>
</context>
<context>
    <name>designer::TestRun</name>
    <message>
        <source>The form cannot be run: no folder for its copy (%1)</source>
        <translation>Il form non può essere eseguito: nessuna cartella per la sua copia (%1)</translation>
    </message>
    <message>
        <source>%1 uses a database on a server, which a trial run cannot copy: run the form with tavrion run</source>
        <translation>%1 usa un database su un server, che una prova non può copiare: eseguire il form con tavrion run</translation>
    </message>
    <message>
        <source>The database %1 cannot be copied: %2</source>
        <translation>Il database %1 non può essere copiato: %2</translation>
    </message>
    <message>
        <source>The form cannot be run: %1</source>
        <translation>Il form non può essere eseguito: %1</translation>
    </message>
    <message>
        <source>%1 cannot be started: %2</source>
        <translation>%1 non può essere avviato: %2</translation>
    </message>
    <message>
        <source>The form has closed (exit %1).</source>
        <translation>Il form si è chiuso (uscita %1).</translation>
    </message>
    <message>
        <source>The form stopped.</source>
        <translation>Il form si è fermato.</translation>
    </message>
    <message>
        <source>Running %1 over a copy of its data...</source>
        <translation>Esecuzione di %1 su una copia dei suoi dati...</translation>
    </message>
</context>
<context>
    <name>designer::Toolbox</name>
    <message>
        <source>Pointer</source>
        <translation>Puntatore</translation>
    </message>
    <message>
        <source>Selects, moves and resizes the controls</source>
        <translation>Seleziona, sposta e ridimensiona i controlli</translation>
    </message>
    <message>
        <source>%1
A click, then a click (or a rectangle) on the form</source>
        <translation>%1
Un clic, poi un clic (o un rettangolo) sul form</translation>
    </message>
</context>
<context>
    <name>navigator::Navrel</name>
    <message>
        <source>The navigator is not placed on a form.</source>
        <translation>Il navigatore non è collocato su un form.</translation>
    </message>
    <message>
        <source>No control of the form is named %1.</source>
        <translation>Nessun controllo del form si chiama %1.</translation>
    </message>
    <message>
        <source>No data control is attached to the navigator.</source>
        <translation>Nessun controllo dati è collegato al navigatore.</translation>
    </message>
    <message>
        <source>The data control %1 has no open record set.</source>
        <translation>Il controllo dati %1 non ha un recordset aperto.</translation>
    </message>
    <message>
        <source>The name &apos;%1&apos; cannot be written between brackets.</source>
        <translation>Il nome &apos;%1&apos; non si può scrivere tra parentesi quadre.</translation>
    </message>
    <message>
        <source> (element 0 of a control array is named &apos;%1&apos;)</source>
        <translation> (l&apos;elemento 0 di una matrice di controlli si chiama &apos;%1&apos;)</translation>
    </message>
    <message>
        <source>%1 names the data control &apos;%2&apos; in its NomeDB, which is no data control of this form%3, so its toolbar has no records to work on.</source>
        <translation>%1 indica come NomeDB &apos;%2&apos;, che non è un controllo dati di questo form%3: la sua barra non ha voci su cui lavorare.</translation>
    </message>
</context>
<context>
    <name>platform::ClassRegistry</name>
    <message>
        <source>unknown control class &quot;%1&quot;</source>
        <translation>classe di controlli &quot;%1&quot; sconosciuta</translation>
    </message>
    <message>
        <source>the class &quot;%1&quot; cannot be created</source>
        <translation>la classe &quot;%1&quot; non può essere creata</translation>
    </message>
</context>
<context>
    <name>platform::Control</name>
    <message>
        <source>A control needs a name</source>
        <translation>Un controllo deve avere un nome</translation>
    </message>
    <message>
        <source>The name %1 is already in use</source>
        <translation>Il nome %1 è già in uso</translation>
    </message>
    <message>
        <source>The element %1(%2) already exists</source>
        <translation>L&apos;elemento %1(%2) esiste già</translation>
    </message>
    <message>
        <source>The control is not listed here</source>
        <translation>Il controllo non è elencato qui</translation>
    </message>
</context>
<context>
    <name>platform::Data</name>
    <message>
        <source>First record</source>
        <translation>Primo record</translation>
    </message>
    <message>
        <source>Previous record</source>
        <translation>Record precedente</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Record successivo</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Ultimo record</translation>
    </message>
    <message>
        <source>First record (Home)</source>
        <translation>Primo record (Home)</translation>
    </message>
    <message>
        <source>Previous record (Left)</source>
        <translation>Record precedente (Freccia sinistra)</translation>
    </message>
    <message>
        <source>Next record (Right)</source>
        <translation>Record successivo (Freccia destra)</translation>
    </message>
    <message>
        <source>Last record (End)</source>
        <translation>Ultimo record (Fine)</translation>
    </message>
    <message>
        <source>Left and Right move to the previous and the next record, Home and End to the first and the last</source>
        <translation>Freccia sinistra e Freccia destra portano al record precedente e al successivo, Home e Fine al primo e all&apos;ultimo</translation>
    </message>
    <message>
        <source>%1 is bound to %2 but names no field (DataField)</source>
        <translation>%1 è associato a %2 ma non indica nessun campo (DataField)</translation>
    </message>
    <message>
        <source>%1 is bound to the field &apos;%2&apos;, which the record source &apos;%3&apos; of %4 lacks</source>
        <translation>%1 è associato al campo &apos;%2&apos;, che manca nella sorgente dati &apos;%3&apos; di %4</translation>
    </message>
    <message>
        <source>The data control &apos;%1&apos; has no record source.</source>
        <translation>Il controllo dati &apos;%1&apos; non ha una sorgente dati.</translation>
    </message>
    <message>
        <source>The record set is not open.</source>
        <translation>Il recordset non è aperto.</translation>
    </message>
    <message>
        <source>The control &apos;%1&apos; is bound to the field &apos;%2&apos;, which the record source lacks.</source>
        <translation>Il controllo &apos;%1&apos; è associato al campo &apos;%2&apos;, che manca nella sorgente dati.</translation>
    </message>
    <message>
        <source>%1

Close without saving the changes?</source>
        <translation>%1

Chiudere senza salvare le modifiche?</translation>
    </message>
    <message>
        <source>%1 is bound to the field &apos;%2&apos;, which the record source &apos;%3&apos; of %4 lacks (did you mean &apos;%5&apos;?)</source>
        <translation>%1 è associato al campo &apos;%2&apos;, che manca nella sorgente dati &apos;%3&apos; di %4 (forse &apos;%5&apos;?)</translation>
    </message>
    <message>
        <source>No current record: the record was deleted, so what was typed into it cannot be saved.</source>
        <translation>Nessun record corrente: il record è stato eliminato, e ciò che vi è stato scritto non può essere salvato.</translation>
    </message>
</context>
<context>
    <name>platform::DataGrid</name>
    <message>
        <source>(binary data)</source>
        <translation>(dati binari)</translation>
    </message>
    <message>
        <source>A split&apos;s ColumnCount is 0 (the fields left) or more.</source>
        <translation>La ColumnCount di una sezione è 0 (i campi restanti) o più.</translation>
    </message>
    <message>
        <source>A grid has at least one split.</source>
        <translation>Una griglia ha almeno una sezione.</translation>
    </message>
    <message>
        <source>a split is a table { ColumnCount = n, Locked = true or false }</source>
        <translation>una sezione è una tabella { ColumnCount = n, Locked = true o false }</translation>
    </message>
    <message>
        <source>a split takes ColumnCount (0 or more) and Locked (true or false); %1 is not one of them or has the wrong type</source>
        <translation>una sezione accetta ColumnCount (0 o più) e Locked (true o false); %1 non è tra questi o ha il tipo sbagliato</translation>
    </message>
</context>
<context>
    <name>platform::Database</name>
    <message>
        <source>The like pattern is longer than %1 bytes.</source>
        <translation>Il modello di like è più lungo di %1 byte.</translation>
    </message>
    <message>
        <source>The database file &apos;%1&apos; cannot be found.</source>
        <translation>Impossibile trovare il file del database &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>The database file &apos;%1&apos; cannot be opened: %2</source>
        <translation>Impossibile aprire il file del database &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>The record cannot be saved: the field &apos;%1&apos; of the table &apos;%2&apos; cannot be empty.</source>
        <translation>Impossibile salvare il record: il campo &apos;%1&apos; della tabella &apos;%2&apos; non può essere vuoto.</translation>
    </message>
    <message>
        <source>The record cannot be saved: another record of the table &apos;%1&apos; has the same value in &apos;%2&apos;.</source>
        <translation>Impossibile salvare il record: un altro record della tabella &apos;%1&apos; ha lo stesso valore in &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>The record cannot be saved: a value breaks the rule &apos;%1&apos;.</source>
        <translation>Impossibile salvare il record: un valore non rispetta la regola &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>The record cannot be saved: a value breaks the rule &apos;%1&apos; of the table &apos;%2&apos;.</source>
        <translation>Impossibile salvare il record: un valore non rispetta la regola &apos;%1&apos; della tabella &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>The changes cannot be saved: a record they need in another table is missing, or records of another table refer to a record they change.</source>
        <translation>Impossibile salvare le modifiche: manca un record che servirebbe in un&apos;altra tabella, oppure record di un&apos;altra tabella fanno riferimento a un record modificato.</translation>
    </message>
    <message>
        <source>The record cannot be saved: the table &apos;%1&apos; requires a related record in the tables %2, or records of the tables %3 refer to it.</source>
        <translation>Impossibile salvare il record: la tabella &apos;%1&apos; richiede un record correlato nelle tabelle %2, oppure vi fanno riferimento record delle tabelle %3.</translation>
    </message>
    <message>
        <source>The record cannot be saved: the table &apos;%1&apos; requires a related record in the table &apos;%2&apos;.</source>
        <translation>Impossibile salvare il record: la tabella &apos;%1&apos; richiede un record correlato nella tabella &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>The record cannot be saved: the table &apos;%1&apos; requires a related record in one of the tables %2.</source>
        <translation>Impossibile salvare il record: la tabella &apos;%1&apos; richiede un record correlato in una delle tabelle %2.</translation>
    </message>
    <message>
        <source>The record cannot be deleted: records of the table &apos;%1&apos; refer to it.</source>
        <translation>Impossibile eliminare il record: vi fanno riferimento record della tabella &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>The record cannot be changed: records of the table &apos;%1&apos; refer to it.</source>
        <translation>Impossibile modificare il record: vi fanno riferimento record della tabella &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>The record cannot be deleted: records of the tables %1 refer to it.</source>
        <translation>Impossibile eliminare il record: vi fanno riferimento record delle tabelle %1.</translation>
    </message>
    <message>
        <source>The record cannot be changed: records of the tables %1 refer to it.</source>
        <translation>Impossibile modificare il record: vi fanno riferimento record delle tabelle %1.</translation>
    </message>
    <message>
        <source>Cannot update the table &apos;%1&apos;: the database is read-only.</source>
        <translation>Impossibile aggiornare la tabella &apos;%1&apos;: il database è di sola lettura.</translation>
    </message>
    <message>
        <source>Cannot update: the database or object is read-only.</source>
        <translation>Impossibile aggiornare: il database o l&apos;oggetto è di sola lettura.</translation>
    </message>
    <message>
        <source>The database &apos;%1&apos; is locked by another program: it was still locked after a wait of %2 s. Try again when the other program has finished.</source>
        <translation>Il database &apos;%1&apos; è bloccato da un altro programma: lo era ancora dopo un&apos;attesa di %2 s. Riprovare quando l&apos;altro programma avrà finito.</translation>
    </message>
    <message>
        <source>The database file &apos;%1&apos; cannot be opened.</source>
        <translation>Impossibile aprire il file del database &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a database.</source>
        <translation>Il file &apos;%1&apos; non è un database.</translation>
    </message>
    <message>
        <source>The database &apos;%1&apos; is damaged: %2</source>
        <translation>Il database &apos;%1&apos; è danneggiato: %2</translation>
    </message>
    <message>
        <source>The database reported an error on the table &apos;%1&apos;: %2</source>
        <translation>Il database ha segnalato un errore sulla tabella &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>The database reported an error (%1): %2</source>
        <translation>Il database ha segnalato un errore (%1): %2</translation>
    </message>
    <message>
        <source>The database reported an error: %1</source>
        <translation>Il database ha segnalato un errore: %1</translation>
    </message>
    <message>
        <source>The query cannot be run: %1</source>
        <translation>Impossibile eseguire la query: %1</translation>
    </message>
    <message>
        <source>The query is empty.</source>
        <translation>La query è vuota.</translation>
    </message>
    <message>
        <source>Data type conversion error: %1</source>
        <translation>Errore di conversione del tipo di dati: %1</translation>
    </message>
    <message>
        <source>The database &apos;%1&apos; cannot be read: a program writing to it stopped before it had finished (a crash or a power cut) and left its journal &apos;%2&apos;. Only a program allowed to write the file can roll the unfinished change back: open it once with write access (not read-only), and it can be read again.</source>
        <translation>Il database &apos;%1&apos; non può essere letto: un programma che vi scriveva si è interrotto prima di finire (un arresto anomalo o una mancanza di corrente) e ha lasciato il suo giornale &apos;%2&apos;. Solo un programma che può scrivere il file può annullare la modifica incompiuta: aprirlo una volta con il permesso di scrittura (non in sola lettura), e potrà essere letto di nuovo.</translation>
    </message>
</context>
<context>
    <name>platform::DateEdit</name>
    <message>
        <source>dd/mm/yyyy</source>
        <translation>gg/mm/aaaa</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date.
Write the date as dd/mm/yyyy, for example 31/01/2024.</source>
        <translation>«%1» non è una data valida.
Scrivere la data come gg/mm/aaaa, per esempio 31/01/2024.</translation>
    </message>
</context>
<context>
    <name>platform::Dispatch</name>
    <message>
        <source>Type mismatch: %1 cannot take %2</source>
        <translation>Tipo non corrispondente: %1 non accetta %2</translation>
    </message>
    <message>
        <source>Property %1 is read-only</source>
        <translation>La proprietà %1 è di sola lettura</translation>
    </message>
    <message>
        <source>Object doesn&apos;t support a property with the dispatch identifier %1</source>
        <translation>L&apos;oggetto non supporta una proprietà con l&apos;identificatore di dispatch %1</translation>
    </message>
</context>
<context>
    <name>platform::Engine</name>
    <message>
        <source>no engine of this program knows it</source>
        <translation>nessun motore di questo programma lo conosce</translation>
    </message>
    <message>
        <source>%1 was not found</source>
        <translation>%1 non è stato trovato</translation>
    </message>
    <message>
        <source>The Connect names a database server by &apos;%1://&apos;, whose engine cannot be loaded: %2</source>
        <translation>Il Connect indica un server di database con &apos;%1://&apos;, il cui motore non può essere caricato: %2</translation>
    </message>
    <message>
        <source>The Connect names no database server.</source>
        <translation>Il Connect non indica alcun server di database.</translation>
    </message>
</context>
<context>
    <name>platform::Error</name>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Chiamata di routine o argomento non validi</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Overflow</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memoria esaurita</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Indice non compreso nell&apos;intervallo</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Tipo non corrispondente</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>File non trovato</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Variabile oggetto o variabile del blocco With non impostata</translation>
    </message>
    <message>
        <source>Object not an array</source>
        <translation>L&apos;oggetto non è una matrice</translation>
    </message>
    <message>
        <source>Invalid property array index</source>
        <translation>Indice di matrice di proprietà non valido</translation>
    </message>
    <message>
        <source>Object doesn&apos;t support this property or method</source>
        <translation>Proprietà o metodo non supportati dall&apos;oggetto</translation>
    </message>
    <message>
        <source>This key is already associated with an element of this collection</source>
        <translation>Questa chiave è già associata a un elemento della raccolta</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <translation>Immagine non valida</translation>
    </message>
    <message>
        <source>The form file cannot be loaded</source>
        <translation>Impossibile caricare il file del form</translation>
    </message>
    <message>
        <source>Invalid argument.</source>
        <translation>Argomento non valido.</translation>
    </message>
    <message>
        <source>No current record.</source>
        <translation>Nessun record corrente.</translation>
    </message>
    <message>
        <source>Not a valid bookmark.</source>
        <translation>Segnalibro non valido.</translation>
    </message>
    <message>
        <source>Update or CancelUpdate without AddNew or Edit.</source>
        <translation>Update o CancelUpdate senza AddNew o Edit.</translation>
    </message>
    <message>
        <source>The record was not saved: it would duplicate a value in a unique index or primary key.</source>
        <translation>Il record non è stato salvato: duplicherebbe un valore di un indice univoco o della chiave primaria.</translation>
    </message>
    <message>
        <source>The database file cannot be found.</source>
        <translation>Impossibile trovare il file del database.</translation>
    </message>
    <message>
        <source>Cannot update. Database or object is read-only.</source>
        <translation>Impossibile aggiornare. Il database o l&apos;oggetto è di sola lettura.</translation>
    </message>
    <message>
        <source>The record source names no table or query of the database.</source>
        <translation>La sorgente dati non indica nessuna tabella o query del database.</translation>
    </message>
    <message>
        <source>Syntax error in query expression.</source>
        <translation>Errore di sintassi nell&apos;espressione della query.</translation>
    </message>
    <message>
        <source>The record cannot be deleted or changed: records of another table refer to it.</source>
        <translation>Impossibile eliminare o modificare il record: vi fanno riferimento record di un&apos;altra tabella.</translation>
    </message>
    <message>
        <source>The record was not saved: a related record is required in another table.</source>
        <translation>Il record non è stato salvato: serve un record correlato in un&apos;altra tabella.</translation>
    </message>
    <message>
        <source>The record was not saved: a required field is empty.</source>
        <translation>Il record non è stato salvato: un campo obbligatorio è vuoto.</translation>
    </message>
    <message>
        <source>The record was not saved: a value breaks a validation rule.</source>
        <translation>Il record non è stato salvato: un valore non rispetta una regola di convalida.</translation>
    </message>
    <message>
        <source>The database reported an error.</source>
        <translation>Il database ha segnalato un errore.</translation>
    </message>
    <message>
        <source>The database is locked by another program.</source>
        <translation>Il database è bloccato da un altro programma.</translation>
    </message>
    <message>
        <source>Item not found in this collection.</source>
        <translation>Elemento non trovato nella raccolta.</translation>
    </message>
    <message>
        <source>Data has changed; operation stopped.</source>
        <translation>I dati sono cambiati; operazione interrotta.</translation>
    </message>
    <message>
        <source>Data type conversion error.</source>
        <translation>Errore di conversione del tipo di dati.</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <translation>Errore definito dall&apos;applicazione o dall&apos;oggetto</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Valore della proprietà non valido</translation>
    </message>
    <message>
        <source>The records cannot be read: no permission to read them.</source>
        <translation>Impossibile leggere i record: manca il permesso di leggerli.</translation>
    </message>
    <message>
        <source>The database server cannot be reached.</source>
        <translation>Il server del database non è raggiungibile.</translation>
    </message>
    <message>
        <source>An event handler failed.</source>
        <translation>Un gestore di evento non è riuscito.</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Errore %1: %2</translation>
    </message>
</context>
<context>
    <name>platform::ErrorCause</name>
    <message>
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>%1 (field %2)</source>
        <translation>%1 (campo %2)</translation>
    </message>
    <message>
        <source>A required field has no value.</source>
        <translation>Un campo obbligatorio non ha un valore.</translation>
    </message>
    <message>
        <source>The field %1 needs a value.</source>
        <translation>Il campo %1 deve avere un valore.</translation>
    </message>
    <message>
        <source>The fields %1 need a value.</source>
        <translation>I campi %1 devono avere un valore.</translation>
    </message>
    <message>
        <source>Another record already has the same value.</source>
        <translation>Un&apos;altra voce ha già lo stesso valore.</translation>
    </message>
    <message>
        <source>Another record already has the same value in the field %1.</source>
        <translation>Un&apos;altra voce ha già lo stesso valore nel campo %1.</translation>
    </message>
    <message>
        <source>Another record already has the same values in the fields %1.</source>
        <translation>Un&apos;altra voce ha già gli stessi valori nei campi %1.</translation>
    </message>
    <message>
        <source>A rule of the table does not accept the value.</source>
        <translation>Una regola della tabella non accetta il valore.</translation>
    </message>
    <message>
        <source>The rule %1 of the table does not accept the value.</source>
        <translation>La regola %1 della tabella non accetta il valore.</translation>
    </message>
    <message>
        <source>The record needs a related record in another table (%1), or records of other tables (%2) refer to it.</source>
        <translation>La voce richiede una voce collegata in un&apos;altra tabella (%1), oppure vi fanno riferimento voci di altre tabelle (%2).</translation>
    </message>
    <message>
        <source>The record needs a related record in another table.</source>
        <translation>La voce richiede una voce collegata in un&apos;altra tabella.</translation>
    </message>
    <message>
        <source>The record needs a related record in the table %1.</source>
        <translation>La voce richiede una voce collegata nella tabella %1.</translation>
    </message>
    <message>
        <source>The record needs a related record in one of the tables %1.</source>
        <translation>La voce richiede una voce collegata in una delle tabelle %1.</translation>
    </message>
    <message>
        <source>Records of another table refer to this record.</source>
        <translation>A questa voce fanno riferimento voci di un&apos;altra tabella.</translation>
    </message>
    <message>
        <source>Records of the table %1 refer to this record.</source>
        <translation>A questa voce fanno riferimento voci della tabella %1.</translation>
    </message>
    <message>
        <source>Records of the tables %1 refer to this record.</source>
        <translation>A questa voce fanno riferimento voci delle tabelle %1.</translation>
    </message>
    <message>
        <source>Meanwhile another user changed this record.</source>
        <translation>Nel frattempo un altro utente ha modificato questa voce.</translation>
    </message>
    <message>
        <source>Meanwhile another user deleted this record.</source>
        <translation>Nel frattempo un altro utente ha eliminato questa voce.</translation>
    </message>
    <message>
        <source>The database is in use by another program: try again in a moment.</source>
        <translation>Il database è in uso da parte di un altro programma: riprovare tra poco.</translation>
    </message>
    <message>
        <source>The data cannot be changed: the database or the record source is read-only.</source>
        <translation>I dati non possono essere modificati: il database o la sorgente dati è di sola lettura.</translation>
    </message>
    <message>
        <source>A value does not fit the type of its field.</source>
        <translation>Un valore non è del tipo del suo campo.</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un numero intero</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un numero</translation>
    </message>
    <message>
        <source>Yes or No</source>
        <translation>Sì o No</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>una data</translation>
    </message>
    <message>
        <source>a time</source>
        <translation>un&apos;ora</translation>
    </message>
    <message>
        <source>The value of the field %1 does not fit its type.</source>
        <translation>Il valore del campo %1 non è del tipo del campo.</translation>
    </message>
    <message>
        <source>The value of the field %1 is not %2.</source>
        <translation>Il valore del campo %1 non è %2.</translation>
    </message>
    <message>
        <source>A rule of the table does not accept the value of the field %1.</source>
        <translation>Una regola della tabella non accetta il valore del campo %1.</translation>
    </message>
    <message>
        <source>A rule of the table does not accept the values of the fields %1.</source>
        <translation>Una regola della tabella non accetta i valori dei campi %1.</translation>
    </message>
    <message>
        <source>Meanwhile another user changed the field %1 of this record.</source>
        <translation>Nel frattempo un altro utente ha modificato il campo %1 di questa voce.</translation>
    </message>
    <message>
        <source>Meanwhile another user changed the fields %1 of this record.</source>
        <translation>Nel frattempo un altro utente ha modificato i campi %1 di questa voce.</translation>
    </message>
    <message>
        <source>Save again to keep both changes, or cancel to see the record as it is now.</source>
        <translation>Salvare di nuovo per tenere entrambe le modifiche, o annullare per vedere la voce com&apos;è ora.</translation>
    </message>
    <message>
        <source>Save again to replace their change with yours, or cancel to see the record as it is now.</source>
        <translation>Salvare di nuovo per sostituire la sua modifica con la propria, o annullare per vedere la voce com&apos;è ora.</translation>
    </message>
    <message>
        <source>%1 is now empty</source>
        <translation>%1 ora è vuoto</translation>
    </message>
    <message>
        <source>%1 is now %2</source>
        <translation>%1 ora è %2</translation>
    </message>
    <message>
        <source>Meanwhile another user changed this record: %1.</source>
        <translation>Nel frattempo un altro utente ha modificato questa voce: %1.</translation>
    </message>
</context>
<context>
    <name>platform::Form</name>
    <message>
        <source>%1 names the data source &apos;%2&apos;, which is no data control of this form</source>
        <translation>%1 indica come DataSource &apos;%2&apos;, che non è un controllo dati di questo form</translation>
    </message>
    <message>
        <source>Some controls of this form are bound to what does not exist; they show nothing and what is typed into them cannot be saved:
</source>
        <translation>Alcuni controlli di questo form sono associati a qualcosa che non esiste: non mostrano nulla e ciò che vi si scrive non può essere salvato:
</translation>
    </message>
    <message>
        <source>%1 (a %2) is left out of the form&apos;s controls, and so bound to nothing: %3</source>
        <translation>%1 (un %2) è escluso dai controlli del form, e quindi non è associato a nulla: %3</translation>
    </message>
    <message>
        <source>Some of this form&apos;s settings were left out:
</source>
        <translation>Alcune impostazioni di questo form sono state tralasciate:
</translation>
    </message>
</context>
<context>
    <name>platform::FormFile</name>
    <message>
        <source>a font&apos;s Size is from 1 to 1000 points</source>
        <translation>la Size di un carattere va da 1 a 1000 punti</translation>
    </message>
    <message>
        <source>a font takes Name, Size, Bold, Italic, Underline and Strikethrough; %1 is not one of them or has the wrong type</source>
        <translation>un carattere accetta Name, Size, Bold, Italic, Underline e Strikethrough; %1 non è tra questi o ha il tipo sbagliato</translation>
    </message>
    <message>
        <source>picture file not found: %1</source>
        <translation>file dell&apos;immagine non trovato: %1</translation>
    </message>
    <message>
        <source>the embedded picture is not a PNG image</source>
        <translation>l&apos;immagine incorporata non è un&apos;immagine PNG</translation>
    </message>
    <message>
        <source>a picture is { File = &quot;...&quot; }, { Png = &quot;...&quot; } or { Empty = true }</source>
        <translation>un&apos;immagine si scrive { File = &quot;...&quot; }, { Png = &quot;...&quot; } o { Empty = true }</translation>
    </message>
    <message>
        <source>%1: the number %2 is out of range</source>
        <translation>%1: il numero %2 è fuori dai limiti</translation>
    </message>
    <message>
        <source>%1: inf and nan are not property values</source>
        <translation>%1: inf e nan non sono valori di proprietà</translation>
    </message>
    <message>
        <source>%1: arrays are not property values, but for a list of tables [ { ... }, ... ]</source>
        <translation>%1: gli array non sono valori di proprietà, salvo un elenco di tabelle [ { ... }, ... ]</translation>
    </message>
    <message>
        <source>%1 = %2 is out of range: a position is from %3 to %4 twips</source>
        <translation>%1 = %2 è fuori dai limiti: una posizione va da %3 a %4 twip</translation>
    </message>
    <message>
        <source>%1 = %2 is out of range: a size is from %3 to %4 twips</source>
        <translation>%1 = %2 è fuori dai limiti: una dimensione va da %3 a %4 twip</translation>
    </message>
    <message>
        <source>%1 should be %2</source>
        <translation>%1 dovrebbe essere %2</translation>
    </message>
    <message>
        <source>a colour (&amp;H00BBGGRR&amp; or an integer)</source>
        <translation>un colore (&amp;H00BBGGRR&amp; o un intero)</translation>
    </message>
    <message>
        <source>a font { Name = ..., Size = ... }</source>
        <translation>un carattere { Name = ..., Size = ... }</translation>
    </message>
    <message>
        <source>a list of tables [ { ... }, ... ]</source>
        <translation>un elenco di tabelle [ { ... }, ... ]</translation>
    </message>
    <message>
        <source>a picture { File = ... }</source>
        <translation>un&apos;immagine { File = ... }</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not one of %3</source>
        <translation>%1: &quot;%2&quot; non è tra %3</translation>
    </message>
    <message>
        <source>%1 has no property %2</source>
        <translation>%1 non ha la proprietà %2</translation>
    </message>
    <message>
        <source>%1: %2 is read-only</source>
        <translation>%1: %2 è di sola lettura</translation>
    </message>
    <message>
        <source>%1: %2 cannot take this value</source>
        <translation>%1: %2 non accetta questo valore</translation>
    </message>
    <message>
        <source>no control class &quot;%1&quot;; the known classes are: %2</source>
        <translation>nessuna classe di controlli &quot;%1&quot;; le classi conosciute sono: %2</translation>
    </message>
    <message>
        <source>%1: cannot open the form file (%2)</source>
        <translation>%1: impossibile aprire il file del form (%2)</translation>
    </message>
    <message>
        <source>the file is not UTF-8 text</source>
        <translation>il file non è testo UTF-8</translation>
    </message>
    <message>
        <source>unknown section [%1]; a form file has [form] and [[control]]</source>
        <translation>sezione [%1] sconosciuta; un file del form contiene [form] e [[control]]</translation>
    </message>
    <message>
        <source>%1 stands outside [form] and [[control]]</source>
        <translation>%1 si trova fuori da [form] e [[control]]</translation>
    </message>
    <message>
        <source>form must be a table</source>
        <translation>form dev&apos;essere una tabella</translation>
    </message>
    <message>
        <source>Name should be a text</source>
        <translation>Name dovrebbe essere un testo</translation>
    </message>
    <message>
        <source>the form</source>
        <translation>il form</translation>
    </message>
    <message>
        <source>control must be written [[control]]</source>
        <translation>control va scritto [[control]]</translation>
    </message>
    <message>
        <source>a control needs %1</source>
        <translation>un controllo richiede %1</translation>
    </message>
    <message>
        <source>%1 should be a text</source>
        <translation>%1 dovrebbe essere un testo</translation>
    </message>
    <message>
        <source>Index should be an integer from 0 to 32767</source>
        <translation>Index dovrebbe essere un intero da 0 a 32767</translation>
    </message>
    <message>
        <source>the container %1 is not a control listed before this one</source>
        <translation>il contenitore %1 non è un controllo elencato prima di questo</translation>
    </message>
    <message>
        <source>the class &quot;%1&quot; cannot be placed on a form</source>
        <translation>la classe &quot;%1&quot; non può essere collocata su un form</translation>
    </message>
    <message>
        <source>%1 (in %2)</source>
        <translation>%1 (in %2)</translation>
    </message>
    <message>
        <source>%1: cannot write (%2)</source>
        <translation>%1: impossibile scrivere (%2)</translation>
    </message>
    <message>
        <source>the comment</source>
        <translation>il commento</translation>
    </message>
    <message>
        <source>the table name</source>
        <translation>il nome della tabella</translation>
    </message>
    <message>
        <source>the value</source>
        <translation>il valore</translation>
    </message>
    <message>
        <source>the end of the file</source>
        <translation>la fine del file</translation>
    </message>
    <message>
        <source>the end of the line</source>
        <translation>la fine della riga</translation>
    </message>
    <message>
        <source>the control character U+%1</source>
        <translation>il carattere di controllo U+%1</translation>
    </message>
    <message>
        <source>syntax error: a carriage return stands without a line feed</source>
        <translation>errore di sintassi: un ritorno a capo senza avanzamento di riga</translation>
    </message>
    <message>
        <source>a comment holds %1</source>
        <translation>un commento contiene %1</translation>
    </message>
    <message>
        <source>syntax error: %1 after %2; a line holds one key = value or one [table]</source>
        <translation>errore di sintassi: %1 dopo %2; una riga contiene una chiave = valore oppure una [tabella]</translation>
    </message>
    <message>
        <source>syntax error: a key cannot be a multi-line text</source>
        <translation>errore di sintassi: una chiave non può essere un testo su più righe</translation>
    </message>
    <message>
        <source>syntax error: a key without quotes is made of A-Z, a-z, 0-9, _ and -; found %1</source>
        <translation>errore di sintassi: una chiave senza virgolette è fatta di A-Z, a-z, 0-9, _ e -; invece c&apos;è %1</translation>
    </message>
    <message>
        <source>syntax error: expected a key, found %1</source>
        <translation>errore di sintassi: attesa una chiave, invece c&apos;è %1</translation>
    </message>
    <message>
        <source>syntax error: dotted keys are not used in form files</source>
        <translation>errore di sintassi: i file del form non usano chiavi con il punto</translation>
    </message>
    <message>
        <source>%1 is given twice (first at line %2)</source>
        <translation>%1 è indicato due volte (la prima alla riga %2)</translation>
    </message>
    <message>
        <source>%1 is given twice, as %2 at line %3 (keys ignore letter case)</source>
        <translation>%1 è indicato due volte, come %2 alla riga %3 (le chiavi non distinguono maiuscole e minuscole)</translation>
    </message>
    <message>
        <source>syntax error: expected %1 to close the table name, found %2</source>
        <translation>errore di sintassi: atteso %1 per chiudere il nome della tabella, invece c&apos;è %2</translation>
    </message>
    <message>
        <source>syntax error: expected = after %1, found %2</source>
        <translation>errore di sintassi: atteso = dopo %1, invece c&apos;è %2</translation>
    </message>
    <message>
        <source>values are nested more than %1 deep</source>
        <translation>i valori sono annidati per più di %1 livelli</translation>
    </message>
    <message>
        <source>syntax error: expected , or ] in the array that starts at line %1, found %2</source>
        <translation>errore di sintassi: attesi , o ] nell&apos;array che inizia alla riga %1, invece c&apos;è %2</translation>
    </message>
    <message>
        <source>syntax error: an inline table { ... } is closed on the line it starts</source>
        <translation>errore di sintassi: una tabella in linea { ... } si chiude sulla riga in cui inizia</translation>
    </message>
    <message>
        <source>syntax error: %1,%2 is not a number; a number is written with a point (%1.%2)</source>
        <translation>errore di sintassi: %1,%2 non è un numero; i numeri si scrivono con il punto (%1.%2)</translation>
    </message>
    <message>
        <source>syntax error: a comma stands before } in an inline table</source>
        <translation>errore di sintassi: una virgola prima di } in una tabella in linea</translation>
    </message>
    <message>
        <source>syntax error: expected , or } in an inline table, found %1</source>
        <translation>errore di sintassi: attesi , o } in una tabella in linea, invece c&apos;è %1</translation>
    </message>
    <message>
        <source>syntax error: \%1 takes %2 hexadecimal digits</source>
        <translation>errore di sintassi: \%1 vuole %2 cifre esadecimali</translation>
    </message>
    <message>
        <source>syntax error: \%1%2 is not a Unicode character</source>
        <translation>errore di sintassi: \%1%2 non è un carattere Unicode</translation>
    </message>
    <message>
        <source>syntax error: \%1 is not an escape; a text knows \\, \&quot;, \n, \t, \r, \b, \f, \uXXXX and \UXXXXXXXX</source>
        <translation>errore di sintassi: \%1 non è una sequenza di escape; un testo conosce \\, \&quot;, \n, \t, \r, \b, \f, \uXXXX e \UXXXXXXXX</translation>
    </message>
    <message>
        <source>syntax error: a text in &quot; is not closed on its line</source>
        <translation>errore di sintassi: un testo tra &quot; non è chiuso sulla sua riga</translation>
    </message>
    <message>
        <source>a text holds %1; write it as an escape such as \n or \u0001</source>
        <translation>un testo contiene %1; va scritto come sequenza di escape, per esempio \n o \u0001</translation>
    </message>
    <message>
        <source>syntax error: a text in &apos; is not closed on its line</source>
        <translation>errore di sintassi: un testo tra &apos; non è chiuso sulla sua riga</translation>
    </message>
    <message>
        <source>a text holds %1</source>
        <translation>un testo contiene %1</translation>
    </message>
    <message>
        <source>syntax error: the text that starts here is not closed</source>
        <translation>errore di sintassi: il testo che inizia qui non è chiuso</translation>
    </message>
    <message>
        <source>syntax error: too many quotes close the text</source>
        <translation>errore di sintassi: troppe virgolette chiudono il testo</translation>
    </message>
    <message>
        <source>syntax error: expected a value (a text in quotes, a number, true or false, { ... } or [ ... ]), found %1</source>
        <translation>errore di sintassi: atteso un valore (un testo tra virgolette, un numero, true o false, { ... } o [ ... ]), invece c&apos;è %1</translation>
    </message>
    <message>
        <source>dates and times are not property values</source>
        <translation>date e ore non sono valori di proprietà</translation>
    </message>
    <message>
        <source>the integer %1 is out of range</source>
        <translation>l&apos;intero %1 è fuori dai limiti</translation>
    </message>
    <message>
        <source>the number %1 is out of range</source>
        <translation>il numero %1 è fuori dai limiti</translation>
    </message>
    <message>
        <source>syntax error: %1 is not a value; a text is written in quotes (&quot;%1&quot;)</source>
        <translation>errore di sintassi: %1 non è un valore; un testo si scrive tra virgolette (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>syntax error: %1 is not a number</source>
        <translation>errore di sintassi: %1 non è un numero</translation>
    </message>
    <message>
        <source>%1 has no property %2 (did you mean %3?)</source>
        <translation>%1 non ha la proprietà %2 (forse %3?)</translation>
    </message>
    <message>
        <source>%1: %2 is not one of %3</source>
        <translation>%1: %2 non è tra %3</translation>
    </message>
    <message>
        <source>%1: %2 is not kept in a form file</source>
        <translation>%1: %2 non si conserva in un file di form</translation>
    </message>
    <message>
        <source>the file begins with two byte-order marks (U+FEFF); a text file has one at most</source>
        <translation>il file comincia con due indicatori dell&apos;ordine dei byte (U+FEFF); un file di testo ne ha al più uno</translation>
    </message>
    <message>
        <source>a byte-order mark (U+FEFF)</source>
        <translation>un indicatore dell&apos;ordine dei byte (U+FEFF)</translation>
    </message>
</context>
<context>
    <name>platform::MessageBox</name>
    <message>
        <source>Hide Details</source>
        <translation>Nascondi dettagli</translation>
    </message>
    <message>
        <source>Details...</source>
        <translation>Dettagli...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sì</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>platform::Picture</name>
    <message>
        <source>Picture file not found: %1</source>
        <translation>File dell&apos;immagine non trovato: %1</translation>
    </message>
    <message>
        <source>Invalid picture: %1 (%2)</source>
        <translation>Immagine non valida: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>platform::Postgres</name>
    <message>
        <source>The field name &apos;%1&apos; fits several fields of the table &apos;%2&apos; that differ only in letter case: %3.</source>
        <translation>Il nome di campo &apos;%1&apos; corrisponde a più campi della tabella &apos;%2&apos; che differiscono solo per maiuscole e minuscole: %3.</translation>
    </message>
    <message>
        <source>The name &apos;%1&apos; fits several tables that differ only in letter case: %2. Write it as the server spells it, in double quotes.</source>
        <translation>Il nome &apos;%1&apos; corrisponde a più tabelle che differiscono solo per maiuscole e minuscole: %2. Scriverlo come lo scrive il server, tra virgolette doppie.</translation>
    </message>
    <message>
        <source>The server %1 of the database &apos;%2&apos; cannot be reached: %3</source>
        <translation>Il server %1 del database &apos;%2&apos; non è raggiungibile: %3</translation>
    </message>
    <message>
        <source>The server %1 asks for a password of the user &apos;%2&apos; for the database &apos;%3&apos;: give it in the password file (~/.pgpass, or the file PGPASSFILE names).</source>
        <translation>Il server %1 chiede una password dell&apos;utente &apos;%2&apos; per il database &apos;%3&apos;: indicarla nel file delle password (~/.pgpass, o il file indicato da PGPASSFILE).</translation>
    </message>
    <message>
        <source>the connection was lost during the transaction</source>
        <translation>la connessione si è interrotta durante la transazione</translation>
    </message>
    <message>
        <source>a name is missing after a dot in &apos;%1&apos;</source>
        <translation>manca un nome dopo un punto in &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Cannot update the table &apos;%1&apos;: the server does not let the user &apos;%2&apos; change it.</source>
        <translation>Impossibile aggiornare la tabella &apos;%1&apos;: il server non consente all&apos;utente &apos;%2&apos; di modificarla.</translation>
    </message>
    <message>
        <source>The records cannot be read: the server does not let the user &apos;%1&apos; read them (%2).</source>
        <translation>Impossibile leggere i record: il server non consente all&apos;utente &apos;%1&apos; di leggerli (%2).</translation>
    </message>
    <message>
        <source>the table &apos;%1&apos; has no field named &apos;%2&apos;</source>
        <translation>la tabella &apos;%1&apos; non ha un campo di nome &apos;%2&apos;</translation>
    </message>
    <message>
        <source>the copy of the records was lost with the connection</source>
        <translation>la copia dei record è andata persa con la connessione</translation>
    </message>
    <message>
        <source>the transaction was ended by a refusal before this statement</source>
        <translation>la transazione è stata chiusa da un rifiuto prima di questa istruzione</translation>
    </message>
    <message>
        <source>The database has no table numbered %1 any more.</source>
        <translation>Il database non ha più una tabella con il numero %1.</translation>
    </message>
    <message>
        <source>the field name &apos;%1&apos; fits several fields that differ only in letter case: %2</source>
        <translation>il nome di campo &apos;%1&apos; corrisponde a più campi che differiscono solo per maiuscole e minuscole: %2</translation>
    </message>
    <message>
        <source>the record source has no field named &apos;%1&apos;</source>
        <translation>l&apos;origine dei record non ha un campo di nome &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the server lets the user &apos;%1&apos; read the table &apos;%2&apos; but not change it</source>
        <translation>il server consente all&apos;utente &apos;%1&apos; di leggere la tabella &apos;%2&apos; ma non di modificarla</translation>
    </message>
    <message>
        <source>the table &apos;%1&apos; has no primary key, so a record cannot be told apart from the others</source>
        <translation>la tabella &apos;%1&apos; non ha una chiave primaria, quindi un record non può essere distinto dagli altri</translation>
    </message>
    <message>
        <source>the server keeps the sessions of the user &apos;%1&apos; on the database &apos;%2&apos; read-only</source>
        <translation>il server mantiene in sola lettura le sessioni dell&apos;utente &apos;%1&apos; sul database &apos;%2&apos;</translation>
    </message>
    <message>
        <source>the connection to the database &apos;%1&apos; is read-only</source>
        <translation>la connessione al database &apos;%1&apos; è in sola lettura</translation>
    </message>
    <message>
        <source>the query</source>
        <translation>la query</translation>
    </message>
</context>
<context>
    <name>platform::PropertyBag</name>
    <message>
        <source>a colour</source>
        <translation>un colore</translation>
    </message>
    <message>
        <source>a picture</source>
        <translation>un&apos;immagine</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>un testo</translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation>un valore booleano</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>un intero</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un numero</translation>
    </message>
    <message>
        <source>a font</source>
        <translation>un carattere</translation>
    </message>
    <message>
        <source>%1%2 should be %3</source>
        <translation>%1%2 dovrebbe essere %3</translation>
    </message>
</context>
<context>
    <name>platform::PropertyHelp</name>
    <message>
        <source>The text between its arrows; a data control given none shows its name.</source>
        <translation>Il testo tra le sue frecce; un controllo dati che non ne ha mostra il suo nome.</translation>
    </message>
    <message>
        <source>The records it shows: a table, a view, or the text of a query.</source>
        <translation>I record che mostra: una tabella, una vista o il testo di una query.</translation>
    </message>
    <message>
        <source>Opens the database for this form alone.</source>
        <translation>Apre il database solo per questo form.</translation>
    </message>
    <message>
        <source>Opens the records for reading only.</source>
        <translation>Apre i record in sola lettura.</translation>
    </message>
    <message>
        <source>The open record set, for code; none until the form runs.</source>
        <translation>Il recordset aperto, per il codice; nessuno finché il form non è in esecuzione.</translation>
    </message>
    <message>
        <source>The grid&apos;s splits, left to right: ColumnCount columns each (0: those left), and Locked against editing.</source>
        <translation>Le divisioni della griglia, da sinistra a destra: ColumnCount colonne ciascuna (0: quelle rimaste), e Locked contro la modifica.</translation>
    </message>
    <message>
        <source>The splits, for code.</source>
        <translation>Le divisioni, per il codice.</translation>
    </message>
    <message>
        <source>The name by which code and other controls (a DataSource, a navigator&apos;s NomeDB) know the control; unique on the form, but for the elements of a control array.</source>
        <translation>Il nome con cui il codice e gli altri controlli (un DataSource, il NomeDB di un navigatore) conoscono il controllo; unico nel form, tranne che per gli elementi di una matrice di controlli.</translation>
    </message>
    <message>
        <source>The element&apos;s index in a control array, from 0; blank for a control of its own. Elements share their name and tell their index to the events they raise.</source>
        <translation>L&apos;indice dell&apos;elemento in una matrice di controlli, da 0; vuoto per un controllo a sé. Gli elementi condividono il nome e passano il loro indice agli eventi che generano.</translation>
    </message>
    <message>
        <source>The distance of its left edge from its container&apos;s, in twips (15 a pixel).</source>
        <translation>La distanza del suo bordo sinistro da quello del contenitore, in twip (15 per pixel).</translation>
    </message>
    <message>
        <source>The distance of its top edge from its container&apos;s, in twips (15 a pixel).</source>
        <translation>La distanza del suo bordo superiore da quello del contenitore, in twip (15 per pixel).</translation>
    </message>
    <message>
        <source>Its width, in twips (15 a pixel).</source>
        <translation>La sua larghezza, in twip (15 per pixel).</translation>
    </message>
    <message>
        <source>Its height, in twips (15 a pixel).</source>
        <translation>La sua altezza, in twip (15 per pixel).</translation>
    </message>
    <message>
        <source>Whether it shows at run time; the designer shows it either way.</source>
        <translation>Se si vede in esecuzione; la progettazione lo mostra comunque.</translation>
    </message>
    <message>
        <source>Whether it answers the mouse and the keyboard; a control that does not is drawn greyed.</source>
        <translation>Se risponde al mouse e alla tastiera; un controllo che non risponde è disegnato in grigio.</translation>
    </message>
    <message>
        <source>The text shown while the pointer rests on it.</source>
        <translation>Il testo mostrato mentre il puntatore vi si ferma sopra.</translation>
    </message>
    <message>
        <source>The colour of its background.</source>
        <translation>Il colore del suo sfondo.</translation>
    </message>
    <message>
        <source>The colour of its text.</source>
        <translation>Il colore del suo testo.</translation>
    </message>
    <message>
        <source>The font of its text; a control given none takes its container&apos;s, and follows it when that changes.</source>
        <translation>Il carattere del suo testo; un controllo che non ne ha prende quello del contenitore, e lo segue quando cambia.</translation>
    </message>
    <message>
        <source>The mouse pointer over it: 0 the default, 1 an arrow, 3 an I-beam, 11 an hourglass.</source>
        <translation>Il puntatore del mouse sopra di esso: 0 quello predefinito, 1 una freccia, 3 una barra a I, 11 una clessidra.</translation>
    </message>
    <message>
        <source>Any text, for the program&apos;s own use.</source>
        <translation>Un testo qualsiasi, per l&apos;uso del programma.</translation>
    </message>
    <message>
        <source>Its place in the tab order, from 0; a label&apos;s access key reaches the control that follows it there.</source>
        <translation>Il suo posto nell&apos;ordine di tabulazione, da 0; il tasto di scelta di un&apos;etichetta raggiunge il controllo che la segue in quell&apos;ordine.</translation>
    </message>
    <message>
        <source>Whether Tab stops at it; a click still gives it the focus.</source>
        <translation>Se Tab vi si ferma; un clic gli dà comunque lo stato attivo.</translation>
    </message>
    <message>
        <source>The data control it is bound to, by name.</source>
        <translation>Il controllo dati a cui è associato, per nome.</translation>
    </message>
    <message>
        <source>The field of the data control&apos;s records that it shows, and where what is typed into it is saved.</source>
        <translation>Il campo dei record del controllo dati che mostra, e dove si salva ciò che vi si digita.</translation>
    </message>
    <message>
        <source>Whether its value changed since the current record was shown.</source>
        <translation>Se il suo valore è cambiato da quando il record corrente è stato mostrato.</translation>
    </message>
    <message>
        <source>Its text; &amp; before a letter underlines it and makes Alt with that letter its access key (&amp;&amp; shows one &amp;).</source>
        <translation>Il suo testo; &amp; prima di una lettera la sottolinea e fa di Alt con quella lettera il suo tasto di scelta (&amp;&amp; mostra una &amp;).</translation>
    </message>
    <message>
        <source>Where the text lies: 0 left, 1 right, 2 centre.</source>
        <translation>Dove sta il testo: 0 a sinistra, 1 a destra, 2 al centro.</translation>
    </message>
    <message>
        <source>Where the box lies: 0 left of the caption, 1 right of it.</source>
        <translation>Dove sta la casella: 0 a sinistra della didascalia, 1 a destra.</translation>
    </message>
    <message>
        <source>0 no border, 1 a single line around it.</source>
        <translation>0 nessun bordo, 1 una linea singola intorno.</translation>
    </message>
    <message>
        <source>The user can read and select the text but not change it.</source>
        <translation>L&apos;utente può leggere e selezionare il testo ma non modificarlo.</translation>
    </message>
    <message>
        <source>0 the user types a text or picks one from the list, 2 the user picks one from the list.</source>
        <translation>0 l&apos;utente digita un testo o ne sceglie uno dall&apos;elenco, 2 l&apos;utente ne sceglie uno dall&apos;elenco.</translation>
    </message>
    <message>
        <source>The entry selected, from 0; -1 none. Not saved with the form.</source>
        <translation>La voce selezionata, da 0; -1 nessuna. Non salvata con il form.</translation>
    </message>
    <message>
        <source>How many entries the list holds.</source>
        <translation>Quante voci contiene l&apos;elenco.</translation>
    </message>
    <message>
        <source>0 unchecked, 1 checked, 2 greyed (neither).</source>
        <translation>0 non selezionata, 1 selezionata, 2 in grigio (né l&apos;uno né l&apos;altro).</translation>
    </message>
    <message>
        <source>True for the chosen one; choosing it clears the others in its container.</source>
        <translation>True per quello scelto; sceglierlo deseleziona gli altri del suo contenitore.</translation>
    </message>
    <message>
        <source>The text in the box.</source>
        <translation>Il testo nella casella.</translation>
    </message>
    <message>
        <source>The most characters the user may type; 0 for no limit.</source>
        <translation>Il numero massimo di caratteri che l&apos;utente può digitare; 0 per nessun limite.</translation>
    </message>
    <message>
        <source>Several lines: Enter begins a new one, and long lines wrap.</source>
        <translation>Più righe: Invio ne comincia una nuova, e le righe lunghe vanno a capo.</translation>
    </message>
    <message>
        <source>Where the selection begins, from 0; not saved with the form.</source>
        <translation>Dove comincia la selezione, da 0; non salvato con il form.</translation>
    </message>
    <message>
        <source>How many characters are selected; not saved with the form.</source>
        <translation>Quanti caratteri sono selezionati; non salvato con il form.</translation>
    </message>
    <message>
        <source>The selected text; not saved with the form.</source>
        <translation>Il testo selezionato; non salvato con il form.</translation>
    </message>
    <message>
        <source>The text it shows; &amp; before a letter makes Alt with that letter focus the control it captions (&amp;&amp; shows one &amp;).</source>
        <translation>Il testo che mostra; &amp; prima di una lettera fa sì che Alt con quella lettera attivi il controllo che essa descrive (&amp;&amp; mostra una &amp;).</translation>
    </message>
    <message>
        <source>Sizes the label to its text.</source>
        <translation>Dimensiona l&apos;etichetta secondo il suo testo.</translation>
    </message>
    <message>
        <source>0 transparent: what lies under it shows; 1 opaque, in its BackColor.</source>
        <translation>0 trasparente: si vede ciò che sta sotto; 1 opaca, nel suo BackColor.</translation>
    </message>
    <message>
        <source>With AutoSize, keeps the width and wraps the text, growing down.</source>
        <translation>Con AutoSize, mantiene la larghezza e manda a capo il testo, crescendo verso il basso.</translation>
    </message>
    <message>
        <source>The control it captions, by name, which its access key focuses; empty: the data-entry control after it in the tab order.</source>
        <translation>Il controllo che descrive, per nome, che il suo tasto di scelta attiva; vuoto: il controllo di immissione che la segue nell&apos;ordine di tabulazione.</translation>
    </message>
    <message>
        <source>Whether &amp; marks an access key; false shows every &amp; as it is.</source>
        <translation>Se &amp; indica un tasto di scelta; false mostra ogni &amp; così com&apos;è.</translation>
    </message>
    <message>
        <source>0 one column that scrolls down; more, that many columns side by side, scrolling across.</source>
        <translation>0 una colonna che scorre in verticale; di più, altrettante colonne affiancate, che scorrono in orizzontale.</translation>
    </message>
    <message>
        <source>0 one entry selected, 1 a click selects or clears each entry, 2 Shift and Ctrl extend the selection.</source>
        <translation>0 una voce selezionata, 1 un clic seleziona o deseleziona ogni voce, 2 Maiusc e Ctrl estendono la selezione.</translation>
    </message>
    <message>
        <source>How many entries are selected.</source>
        <translation>Quante voci sono selezionate.</translation>
    </message>
    <message>
        <source>The selected entry&apos;s text.</source>
        <translation>Il testo della voce selezionata.</translation>
    </message>
    <message>
        <source>The text in its box.</source>
        <translation>Il testo nella sua casella.</translation>
    </message>
    <message>
        <source>Enter on the form presses it, unless the focused control takes Enter itself.</source>
        <translation>Invio nel form lo preme, a meno che il controllo attivo usi Invio da sé.</translation>
    </message>
    <message>
        <source>Esc on the form presses it.</source>
        <translation>Esc nel form lo preme.</translation>
    </message>
    <message>
        <source>The title on its border; &amp; before a letter makes it an access key.</source>
        <translation>Il titolo sul suo bordo; &amp; prima di una lettera ne fa un tasto di scelta.</translation>
    </message>
    <message>
        <source>Where the line starts, across its container, in twips.</source>
        <translation>Dove comincia la linea, in orizzontale nel contenitore, in twip.</translation>
    </message>
    <message>
        <source>Where the line starts, down its container, in twips.</source>
        <translation>Dove comincia la linea, in verticale nel contenitore, in twip.</translation>
    </message>
    <message>
        <source>Where the line ends, across its container, in twips.</source>
        <translation>Dove finisce la linea, in orizzontale nel contenitore, in twip.</translation>
    </message>
    <message>
        <source>Where the line ends, down its container, in twips.</source>
        <translation>Dove finisce la linea, in verticale nel contenitore, in twip.</translation>
    </message>
    <message>
        <source>The colour of the line.</source>
        <translation>Il colore della linea.</translation>
    </message>
    <message>
        <source>0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.</source>
        <translation>0 trasparente, 1 continua, 2 tratteggio, 3 punti, 4 tratto-punto, 5 tratto-punto-punto, 6 continua interna.</translation>
    </message>
    <message>
        <source>The line&apos;s thickness, in pixels.</source>
        <translation>Lo spessore della linea, in pixel.</translation>
    </message>
    <message>
        <source>The bitmap or icon it shows.</source>
        <translation>La bitmap o l&apos;icona che mostra.</translation>
    </message>
    <message>
        <source>Stretches the picture to the control&apos;s size; otherwise the picture keeps its own.</source>
        <translation>Adatta l&apos;immagine alla dimensione del controllo; altrimenti l&apos;immagine mantiene la propria.</translation>
    </message>
    <message>
        <source>0 where it is placed; 1 along its container&apos;s top, 2 along its bottom, spanning its width.</source>
        <translation>0 dove è collocato; 1 lungo il lato superiore del contenitore, 2 lungo quello inferiore, per tutta la sua larghezza.</translation>
    </message>
    <message>
        <source>The text centred on it.</source>
        <translation>Il testo centrato su di esso.</translation>
    </message>
    <message>
        <source>The inner bevel: 0 none, 1 inset, 2 raised.</source>
        <translation>La smussatura interna: 0 nessuna, 1 incassata, 2 in rilievo.</translation>
    </message>
    <message>
        <source>The outer bevel: 0 none, 1 inset, 2 raised.</source>
        <translation>La smussatura esterna: 0 nessuna, 1 incassata, 2 in rilievo.</translation>
    </message>
    <message>
        <source>The width of each bevel, in pixels.</source>
        <translation>La larghezza di ogni smussatura, in pixel.</translation>
    </message>
    <message>
        <source>The space between the two bevels, in pixels.</source>
        <translation>Lo spazio tra le due smussature, in pixel.</translation>
    </message>
    <message>
        <source>The text it shows, which the user clicks.</source>
        <translation>Il testo che mostra, su cui l&apos;utente fa clic.</translation>
    </message>
    <message>
        <source>What may be typed at each place: 9 a digit, 0 a digit or nothing, A a letter, N a letter or digit, X any character; any other character stands as it is.</source>
        <translation>Che cosa si può digitare in ogni posizione: 9 una cifra, 0 una cifra o niente, A una lettera, N una lettera o una cifra, X qualsiasi carattere; ogni altro carattere resta com&apos;è.</translation>
    </message>
    <message>
        <source>The character shown where nothing is typed yet.</source>
        <translation>Il carattere mostrato dove non si è ancora digitato nulla.</translation>
    </message>
    <message>
        <source>Saves only what was typed, without the mask&apos;s own characters.</source>
        <translation>Salva solo ciò che è stato digitato, senza i caratteri propri della maschera.</translation>
    </message>
    <message>
        <source>The text in the box, the mask&apos;s own characters included.</source>
        <translation>Il testo nella casella, compresi i caratteri propri della maschera.</translation>
    </message>
    <message>
        <source>The date, as it shows (31/01/1990); empty for none.</source>
        <translation>La data, come si vede (31/01/1990); vuoto per nessuna.</translation>
    </message>
    <message>
        <source>The date, or empty (NULL) for none; not saved with the form.</source>
        <translation>La data, o vuoto (NULL) per nessuna; non salvata con il form.</translation>
    </message>
    <message>
        <source>Empty for a database file (DatabaseName); for a database on a server, its address: postgresql://user@host/database?sslmode=require. The password belongs in ~/.pgpass, not here.</source>
        <translation>Vuoto per un file di database (DatabaseName); per un database su un server, il suo indirizzo: postgresql://utente@host/database?sslmode=require. La password va in ~/.pgpass, non qui.</translation>
    </message>
    <message>
        <source>The database file, relative to the form file&apos;s folder; not used when Connect names a server.</source>
        <translation>Il file del database, relativo alla cartella del file del form; non usato quando Connect indica un server.</translation>
    </message>
</context>
<context>
    <name>platform::PropertyPageDialog</name>
    <message>
        <source>Property Pages</source>
        <translation>Pagine proprietà</translation>
    </message>
    <message>
        <source>Property Pages - %1</source>
        <translation>Pagine proprietà - %1</translation>
    </message>
    <message>
        <source>Property Pages - %1 and one other</source>
        <translation>Pagine proprietà - %1 e un altro</translation>
    </message>
    <message>
        <source>Property Pages - %1 and %2 others</source>
        <translation>Pagine proprietà - %1 e altri %2</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Applica</translation>
    </message>
</context>
<context>
    <name>platform::QueryDialect</name>
    <message>
        <source>Syntax error in query expression &apos;%1&apos;: %2.</source>
        <translation>Errore di sintassi nell&apos;espressione &apos;%1&apos;: %2.</translation>
    </message>
    <message>
        <source>&apos;#%1#&apos; is not a date</source>
        <translation>&apos;#%1#&apos; non è una data</translation>
    </message>
    <message>
        <source>a name in brackets is not closed</source>
        <translation>un nome tra parentesi quadre non è chiuso</translation>
    </message>
    <message>
        <source>an empty name in brackets</source>
        <translation>un nome vuoto tra parentesi quadre</translation>
    </message>
    <message>
        <source>a text literal is not closed</source>
        <translation>un testo tra virgolette non è chiuso</translation>
    </message>
    <message>
        <source>a date literal is not closed</source>
        <translation>una data tra # non è chiusa</translation>
    </message>
    <message>
        <source>a malformed number</source>
        <translation>un numero scritto male</translation>
    </message>
    <message>
        <source>the character &apos;%1&apos; is not allowed</source>
        <translation>il carattere &apos;%1&apos; non è ammesso</translation>
    </message>
    <message>
        <source>the expression ends too soon</source>
        <translation>l&apos;espressione finisce troppo presto</translation>
    </message>
    <message>
        <source>unbalanced parentheses</source>
        <translation>parentesi non bilanciate</translation>
    </message>
    <message>
        <source>unexpected &apos;%1&apos;</source>
        <translation>&apos;%1&apos; inatteso</translation>
    </message>
    <message>
        <source>the expression is nested too deeply</source>
        <translation>l&apos;espressione ha troppi livelli annidati</translation>
    </message>
    <message>
        <source>the like pattern is longer than %1 bytes</source>
        <translation>il modello di like è più lungo di %1 byte</translation>
    </message>
    <message>
        <source>unknown function &apos;%1&apos;</source>
        <translation>funzione &apos;%1&apos; sconosciuta</translation>
    </message>
    <message>
        <source>a sort key is missing</source>
        <translation>manca una chiave di ordinamento</translation>
    </message>
    <message>
        <source>the pattern of Format must be a text in quotes</source>
        <translation>il modello di Format deve essere un testo tra virgolette</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no pattern of Format</source>
        <translation>&apos;%1&apos; non è un modello di Format</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no pattern of Format.</source>
        <translation>&apos;%1&apos; non è un modello di Format.</translation>
    </message>
    <message>
        <source>a text literal holds half of a character</source>
        <translation>un testo tra virgolette contiene metà di un carattere</translation>
    </message>
</context>
<context>
    <name>platform::Recordset</name>
    <message>
        <source>is not a plain SELECT</source>
        <translation>non è una semplice SELECT</translation>
    </message>
    <message>
        <source>uses DISTINCT</source>
        <translation>usa DISTINCT</translation>
    </message>
    <message>
        <source>reads no table</source>
        <translation>non legge nessuna tabella</translation>
    </message>
    <message>
        <source>reads a subquery, not a table</source>
        <translation>legge una sottoquery, non una tabella</translation>
    </message>
    <message>
        <source>reads a table of another database</source>
        <translation>legge una tabella di un altro database</translation>
    </message>
    <message>
        <source>reads a function, not a table</source>
        <translation>legge una funzione, non una tabella</translation>
    </message>
    <message>
        <source>has a form this record set cannot change</source>
        <translation>ha una forma che questo recordset non sa modificare</translation>
    </message>
    <message>
        <source>joins tables</source>
        <translation>unisce più tabelle</translation>
    </message>
    <message>
        <source>groups its records</source>
        <translation>raggruppa i record</translation>
    </message>
    <message>
        <source>computes its records</source>
        <translation>calcola i record</translation>
    </message>
    <message>
        <source>combines queries</source>
        <translation>combina più query</translation>
    </message>
    <message>
        <source>Item not found in this collection: no field &apos;%1&apos;.</source>
        <translation>Elemento non trovato nella raccolta: nessun campo &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>the table &apos;%1&apos; has no primary key, and its own columns named rowid, _rowid_ and oid hide the engine&apos;s row number, so a record cannot be told apart from the others</source>
        <translation>la tabella &apos;%1&apos; non ha una chiave primaria e le sue colonne rowid, _rowid_ e oid nascondono il numero di riga del motore, quindi un record non si distingue dagli altri</translation>
    </message>
    <message>
        <source>The database has no table or query named &apos;%1&apos;.</source>
        <translation>Il database non ha nessuna tabella o query di nome &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>the record source &apos;%1&apos; is a saved query, whose records cannot be changed</source>
        <translation>la sorgente dati &apos;%1&apos; è una query salvata, i cui record non si possono modificare</translation>
    </message>
    <message>
        <source>The record source must be a single query.</source>
        <translation>La sorgente dati dev&apos;essere una sola query.</translation>
    </message>
    <message>
        <source>The record source must be a query that returns records.</source>
        <translation>La sorgente dati dev&apos;essere una query che restituisce dei record.</translation>
    </message>
    <message>
        <source>the record source is a query whose records cannot be changed: it %1</source>
        <translation>la sorgente dati è una query i cui record non si possono modificare: %1</translation>
    </message>
    <message>
        <source>reads no table of the database</source>
        <translation>non legge nessuna tabella del database</translation>
    </message>
    <message>
        <source>reads the saved query &apos;%1&apos;</source>
        <translation>legge la query salvata &apos;%1&apos;</translation>
    </message>
    <message>
        <source>computes its field &apos;%1&apos; instead of showing a column of the table</source>
        <translation>calcola il campo &apos;%1&apos; invece di mostrare una colonna della tabella</translation>
    </message>
    <message>
        <source>table &apos;%1&apos;</source>
        <translation>tabella &apos;%1&apos;</translation>
    </message>
    <message>
        <source>No current record: the record was deleted.</source>
        <translation>Nessun record corrente: il record è stato eliminato.</translation>
    </message>
    <message>
        <source>Invalid argument: no record at position %1.</source>
        <translation>Argomento non valido: nessun record alla posizione %1.</translation>
    </message>
    <message>
        <source>No record has been added or changed yet.</source>
        <translation>Nessun record è stato ancora aggiunto o modificato.</translation>
    </message>
    <message>
        <source>(binary data)</source>
        <translation>(dati binari)</translation>
    </message>
    <message>
        <source>Data type conversion error: the field &apos;%1&apos; takes %2, and %3 is not one.</source>
        <translation>Errore di conversione del tipo di dati: il campo &apos;%1&apos; accetta %2, e %3 non lo è.</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un numero intero</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un numero</translation>
    </message>
    <message>
        <source>a Boolean (true or false)</source>
        <translation>un valore booleano (vero o falso)</translation>
    </message>
    <message>
        <source>a time</source>
        <translation>un&apos;ora</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>una data</translation>
    </message>
    <message>
        <source>the data control is read-only</source>
        <translation>il controllo dati è di sola lettura</translation>
    </message>
    <message>
        <source>the database file is read-only</source>
        <translation>il file del database è di sola lettura</translation>
    </message>
    <message>
        <source>Cannot update: %1.</source>
        <translation>Impossibile aggiornare: %1.</translation>
    </message>
    <message>
        <source>Data has changed: another user deleted this record after it was read, so it was not saved. Your change stays on screen until you move to another record.</source>
        <translation>I dati sono cambiati: un altro utente ha eliminato questo record dopo la lettura, quindi non è stato salvato. La modifica resta sullo schermo finché non si passa a un altro record.</translation>
    </message>
    <message>
        <source>Data has changed: another user deleted this record after it was read, so it was not deleted.</source>
        <translation>I dati sono cambiati: un altro utente ha eliminato questo record dopo la lettura, quindi non è stato eliminato.</translation>
    </message>
    <message>
        <source>this record</source>
        <translation>questo record</translation>
    </message>
    <message>
        <source>the field %1 of this record</source>
        <translation>il campo %1 di questo record</translation>
    </message>
    <message>
        <source>the fields %1 of this record</source>
        <translation>i campi %1 di questo record</translation>
    </message>
    <message>
        <source>Data has changed: another user changed %1 after it was read, so it was not deleted. Move to another record and back to see it as it is now.</source>
        <translation>I dati sono cambiati: un altro utente ha modificato %1 dopo la lettura, quindi il record non è stato eliminato. Passare a un altro record e tornare indietro per vederlo com&apos;è ora.</translation>
    </message>
    <message>
        <source>Cannot update: %1 records of the table &apos;%2&apos; share this record&apos;s key, so the change could not be kept to one of them; nothing was written.</source>
        <translation>Impossibile aggiornare: %1 record della tabella &apos;%2&apos; hanno la stessa chiave di questo, quindi la modifica non si poteva limitare a uno solo; non è stato scritto nulla.</translation>
    </message>
    <message>
        <source>The record was not added (%1).</source>
        <translation>Il record non è stato aggiunto (%1).</translation>
    </message>
    <message>
        <source>Cannot delete: %1 records of the table &apos;%2&apos; share this record&apos;s key and values; nothing was deleted.</source>
        <translation>Impossibile eliminare: %1 record della tabella &apos;%2&apos; hanno la stessa chiave e gli stessi valori di questo; non è stato eliminato nulla.</translation>
    </message>
    <message>
        <source>The record source gives more than %1 records, the most that are kept of a query: it was not opened. Narrow the query (with a WHERE or a LIMIT), or raise the limit with the setting TAVRION_MAX_RECORDS.</source>
        <translation>L&apos;origine dei record dà più di %1 record, il massimo che si tiene di una query: non è stata aperta. Restringere la query (con un WHERE o un LIMIT), o alzare il limite con l&apos;impostazione TAVRION_MAX_RECORDS.</translation>
    </message>
    <message>
        <source>Reading the record source was stopped after %1 s without an end: it was not opened. Narrow the query or the filter, or raise the limit with the setting TAVRION_READ_WAIT_S.</source>
        <translation>La lettura dell&apos;origine dei record è stata fermata dopo %1 s senza che finisse: non è stata aperta. Restringere la query o il filtro, o alzare il limite con l&apos;impostazione TAVRION_READ_WAIT_S.</translation>
    </message>
    <message>
        <source>Reading the record source was stopped with Esc after %1 records: it was not opened.</source>
        <translation>La lettura dell&apos;origine dei record è stata fermata con Esc dopo %1 record: non è stata aperta.</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vuoto</translation>
    </message>
    <message>
        <source>&apos;%1&apos; (now %2)</source>
        <translation>&apos;%1&apos; (ora %2)</translation>
    </message>
    <message>
        <source>Data has changed: another user changed %1 after it was read, so it was not saved. Save again to replace their change with yours, or cancel to see the record as it is now.</source>
        <translation>I dati sono cambiati: un altro utente ha modificato %1 dopo la lettura, quindi il record non è stato salvato. Salvare di nuovo per sostituire la sua modifica con la propria, oppure annullare per vedere il record com&apos;è ora.</translation>
    </message>
    <message>
        <source>Data has changed: another user changed %1 after it was read, so it was not saved. Save again to keep both their change and yours, or cancel to see the record as it is now.</source>
        <translation>I dati sono cambiati: un altro utente ha modificato %1 dopo la lettura, quindi il record non è stato salvato. Salvare di nuovo per tenere sia la sua modifica sia la propria, oppure annullare per vedere il record com&apos;è ora.</translation>
    </message>
</context>
<context>
    <name>platform::Report</name>
    <message>
        <source>Invalid property value: PreviewWindowState is 0, 1 or 2, not %1.</source>
        <translation>Valore della proprietà non valido: PreviewWindowState è 0, 1 o 2, non %1.</translation>
    </message>
    <message>
        <source>Invalid property value: ShowPreview is 0 or 1, not %1.</source>
        <translation>Valore della proprietà non valido: ShowPreview è 0 o 1, non %1.</translation>
    </message>
    <message>
        <source>Type mismatch: the report&apos;s data source &apos;%1&apos; is no data control.</source>
        <translation>Tipo non corrispondente: il DataSource &apos;%1&apos; del rapporto non è un controllo dati.</translation>
    </message>
    <message>
        <source>The report has no data source.</source>
        <translation>Il rapporto non ha un controllo dati da cui leggere.</translation>
    </message>
    <message>
        <source>The data control &apos;%1&apos; has no open record set.</source>
        <translation>Il controllo dati &apos;%1&apos; non ha un recordset aperto.</translation>
    </message>
</context>
<context>
    <name>platform::ReportDocument</name>
    <message>
        <source>Path/File access error: the report&apos;s pages cannot be written.</source>
        <translation>Errore di accesso al percorso o al file: impossibile scrivere le pagine del rapporto.</translation>
    </message>
    <message>
        <source>Path/File access error: cannot write &apos;%1&apos;: %2</source>
        <translation>Errore di accesso al percorso o al file: impossibile scrivere &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>platform::ReportPreview</name>
    <message>
        <source>Print Preview</source>
        <translation>Anteprima di stampa</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Esporta in PDF</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documenti PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>The records of this page cannot be read.
%1</source>
        <translation>Impossibile leggere le voci di questa pagina.
%1</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Prima pagina</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Precedente</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Pagina precedente</translation>
    </message>
    <message>
        <source> Page </source>
        <translation> Pagina </translation>
    </message>
    <message>
        <source>Go to page</source>
        <translation>Vai alla pagina</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Successiva</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Pagina successiva</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Ultima</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Ultima pagina</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Adatta alla larghezza</translation>
    </message>
    <message>
        <source>Whole Page</source>
        <translation>Pagina intera</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>Portrait pages</source>
        <translation>Pagine in verticale</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Orizzontale</translation>
    </message>
    <message>
        <source>Landscape pages</source>
        <translation>Pagine in orizzontale</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Stampa...</translation>
    </message>
    <message>
        <source>Print the report</source>
        <translation>Stampa il rapporto</translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation>Esporta PDF...</translation>
    </message>
    <message>
        <source>Export the report to a PDF file</source>
        <translation>Esporta il rapporto in un file PDF</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Close the preview</source>
        <translation>Chiudi l&apos;anteprima</translation>
    </message>
    <message>
        <source> of %1 </source>
        <translation> di %1 </translation>
    </message>
    <message>
        <source>No records</source>
        <translation>Archivio vuoto</translation>
    </message>
    <message>
        <source>1 record</source>
        <translation>1 voce</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1 voci</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>%1: page %2 of %3</source>
        <translation>%1: pagina %2 di %3</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapporto</translation>
    </message>
    <message>
        <source>Exporting to PDF</source>
        <translation>Esportazione in PDF</translation>
    </message>
    <message>
        <source>The report cannot be exported to &quot;%1&quot;.
%2</source>
        <translation>Impossibile esportare il rapporto in &quot;%1&quot;.
%2</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>The report cannot be printed.
%1</source>
        <translation>Impossibile stampare il rapporto.
%1</translation>
    </message>
</context>
<context>
    <name>platform::WholeFile</name>
    <message>
        <source>the file could not be written</source>
        <translation>il file non può essere scritto</translation>
    </message>
    <message>
        <source>the picture could not be encoded</source>
        <translation>l&apos;immagine non può essere codificata</translation>
    </message>
</context>
<context>
    <name>tavrion</name>
    <message>
        <source>usage: tavrion classes [--markdown] [--output FILE]
</source>
        <translation>uso: tavrion classes [--markdown] [--output FILE]
</translation>
    </message>
    <message>
        <source>tavrion: cannot write %1 (%2)
</source>
        <translation>tavrion: impossibile scrivere %1 (%2)
</translation>
    </message>
    <message>
        <source>tavrion: %1 loads, but there is no display to show the designer on (set DISPLAY, or use --screenshot PNG)
</source>
        <translation>tavrion: %1 si carica, ma non c&apos;è uno schermo su cui mostrare la finestra di progettazione (impostare DISPLAY, o usare --screenshot PNG)
</translation>
    </message>
    <message>
        <source>tavrion: there is no translation for %1; the texts stay in English
</source>
        <translation>tavrion: non c&apos;è una traduzione per %1; i testi restano in inglese
</translation>
    </message>
    <message>
        <source>tavrion: cannot write the screenshot %1
</source>
        <translation>tavrion: impossibile scrivere la schermata %1
</translation>
    </message>
    <message>
        <source>screenshot: %1 (%2x%3)
</source>
        <translation>schermata: %1 (%2x%3)
</translation>
    </message>
    <message>
        <source>tavrion: there is no display to show the about box on (set DISPLAY, or use --screenshot PNG)
</source>
        <translation>tavrion: non c&apos;è uno schermo su cui mostrare la finestra di informazioni (impostare DISPLAY, o usare --screenshot PNG)
</translation>
    </message>
    <message>
        <source>%1 [design]</source>
        <translation>%1 [progettazione]</translation>
    </message>
    <message>
        <source>tavrion: %1 loads, but there is no display to show it on (set DISPLAY, or use --screenshot PNG)
</source>
        <translation>tavrion: %1 si carica, ma non c&apos;è uno schermo su cui mostrarlo (impostare DISPLAY, o usare --screenshot PNG)
</translation>
    </message>
    <message>
        <source>tavrion: message box &quot;%1&quot;: %2
</source>
        <translation>tavrion: finestra di messaggio &quot;%1&quot;: %2
</translation>
    </message>
    <message>
        <source>tavrion: warning: %1
</source>
        <translation>tavrion: avviso: %1
</translation>
    </message>
    <message>
        <source>usage: tavrion run FORM [--screenshot PNG] [--events] [--strict]
       tavrion design FORM [--screenshot PNG]
       tavrion design FORM --commands FILE [--save OUT]
       tavrion about [--screenshot PNG]
       tavrion classes [--markdown] [--output FILE]
       tavrion --help
       tavrion --version
       --palette desktop|light|dark|classic   with any command: the colours to show in
       --lang LANGUAGE                        with any command: the language of the texts
                                              (it, en; the desktop&apos;s when left out)
</source>
        <translation>uso: tavrion run FORM [--screenshot PNG] [--events] [--strict]
     tavrion design FORM [--screenshot PNG]
     tavrion design FORM --commands FILE [--save OUT]
     tavrion about [--screenshot PNG]
     tavrion classes [--markdown] [--output FILE]
     tavrion --help
     tavrion --version
     --palette desktop|light|dark|classic   con ogni comando: i colori dell&apos;interfaccia
     --lang LINGUA                          con ogni comando: la lingua dei testi
                                            (it, en; quella del desktop se omessa)
</translation>
    </message>
</context>
</TS>
