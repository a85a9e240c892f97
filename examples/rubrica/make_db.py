#!/usr/bin/env python3
"""Builds rubrica.sqlite, the address book of the example form: 300 contacts with Italian
names, cities and their postal codes, telephone numbers, e-mail addresses, birthdays and
favourites. The same seeds give the same records every time; run it again to start from a clean
database."""
import datetime
import os
import random
import sqlite3
import sys
import unicodedata

NOMI = [
    "Marco", "Giulia", "Luca", "Francesca", "Alessandro", "Chiara", "Andrea", "Sara", "Matteo",
    "Valentina", "Lorenzo", "Elena", "Davide", "Martina", "Simone", "Federica", "Giorgio", "Silvia",
    "Stefano", "Alessia", "Paolo", "Laura", "Riccardo", "Roberta", "Niccolò", "Beatrice", "Gabriele",
    "Ilaria", "Tommaso", "Anna", "Fabio", "Marta", "Emanuele", "Irene", "Daniele", "Serena",
    "Pietro", "Caterina", "Filippo", "Noemi", "Giovanni", "Lucia", "Antonio", "Rosa", "Giuseppe",
    "Maria", "Salvatore", "Carmela", "Vincenzo", "Angela", "Raffaele", "Teresa", "Domenico", "Agnese",
]
COGNOMI = [
    "Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino",
    "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo",
    "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso",
    "Ferrara", "Galli", "Martini", "Leone", "Longo", "Gentile", "Martinelli", "Vitale", "Lombardo",
    "Serra", "Coppola", "De Santis", "D'Angelo", "Marchetti", "Parisi", "Villa", "Conte",
    "Ferraro", "Ferri", "Fabbri", "Bianco", "Marini", "Grasso", "Valentini", "Messina", "Sala",
    "De Angelis", "Gatti", "Pellegrini", "Palumbo", "Sanna", "Farina", "Rizzi", "Monti", "Cattaneo",
    "Morelli", "Amato", "Silvestri", "Mazza", "Testa", "Grassi", "Pellegrino", "Carbone", "Giuliani",
    "D'Amico", "Benedetti", "Barone", "Rossetti", "Caputo", "Montanari", "Guerra", "Palmieri",
    "Bernardi", "Martino", "Fiore", "De Rosa", "Ferretti", "Bellini", "Basile", "Riva", "Donati",
    "Piras", "Vitali", "Battaglia", "Sartori", "Neri", "Costantini", "Milani", "Pagano", "Ruggiero",
    "Sorrentino", "D'Agostino", "Orlando", "Damiani", "Negri", "Dell'Orto", "Sanfilippo", "Fumagalli",
]
# City, telephone prefix.
CITTA = [
    ("Roma", "06"), ("Milano", "02"), ("Napoli", "081"), ("Torino", "011"), ("Palermo", "091"),
    ("Genova", "010"), ("Bologna", "051"), ("Firenze", "055"), ("Bari", "080"), ("Catania", "095"),
    ("Venezia", "041"), ("Verona", "045"), ("Padova", "049"), ("Trieste", "040"), ("Brescia", "030"),
    ("Parma", "0521"), ("Modena", "059"), ("Perugia", "075"), ("Cagliari", "070"), ("Forlì", "0543"),
]
# The postal codes of each city: the first and the last.
CAP = {
    "Roma": (118, 199), "Milano": (20121, 20162), "Napoli": (80121, 80147), "Torino": (10121, 10156),
    "Palermo": (90121, 90151), "Genova": (16121, 16167), "Bologna": (40121, 40141),
    "Firenze": (50121, 50145), "Bari": (70121, 70132), "Catania": (95121, 95131),
    "Venezia": (30121, 30176), "Verona": (37121, 37142), "Padova": (35121, 35143),
    "Trieste": (34121, 34151), "Brescia": (25121, 25136), "Parma": (43121, 43126),
    "Modena": (41121, 41126), "Perugia": (6121, 6135), "Cagliari": (9121, 9134), "Forlì": (47121, 47122),
}
DOMINI = ["esempio.it", "posta.it", "rubrica.it", "mail.it", "studio.it"]
NOTE = [
    "Cliente dal 2015", "Preferisce essere chiamato la mattina", "Compleanno a marzo",
    "Fornitore di cancelleria", "Collega d'ufficio", "Vicino di casa", "Amico d'infanzia",
    "Richiamare dopo le 18", "Commercialista", "Medico di famiglia", "Idraulico di fiducia",
    "Socio del circolo", "Insegnante di pianoforte", "Ex compagno di scuola",
]

SCHEMA = """
CREATE TABLE Contatti (
    ID INTEGER PRIMARY KEY,
    Nome TEXT,
    Cognome TEXT NOT NULL DEFAULT '',   -- a new record starts with an empty surname to fill in
    Città TEXT,
    Telefono TEXT,
    Email TEXT,
    Note TEXT,
    Preferito INTEGER NOT NULL DEFAULT 0 CHECK (Preferito IN (0, 1)),
    Compleanno TEXT CHECK (Compleanno IS NULL OR date(Compleanno, '+0 days') IS Compleanno),   -- 1984-03-21, a day that exists
    CAP TEXT CHECK (CAP IS NULL OR (length(CAP) = 5 AND CAP NOT GLOB '*[^0-9]*'))
);
CREATE UNIQUE INDEX ContattiEmail ON Contatti (Email);
CREATE INDEX ContattiCognome ON Contatti (Cognome, Nome);
CREATE VIEW ContattiPerCittà AS
    SELECT Città, Cognome, Nome, Telefono FROM Contatti ORDER BY Città, Cognome, Nome;
CREATE VIEW ContattiDiRoma AS
    SELECT ID, Cognome, Nome, Telefono, Email FROM Contatti WHERE Città = 'Roma' ORDER BY Cognome, Nome;
"""


def ascii_part(text):
    plain = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
    return "".join(c for c in plain.lower() if c.isalnum())


def contacts(count, rng):
    used_emails = set()
    for i in range(count):
        nome = rng.choice(NOMI)
        cognome = rng.choice(COGNOMI)
        citta, prefisso = rng.choice(CITTA)
        telefono = f"{prefisso} {rng.randrange(100000, 9999999)}"
        if rng.random() < 0.3:
            telefono = f"3{rng.randrange(20, 99)} {rng.randrange(1000000, 9999999)}"
        if rng.random() < 0.04 and i >= 10:
            nome = None  # only the surname is required
        email = None
        if nome and rng.random() < 0.85:
            base = f"{ascii_part(nome)}.{ascii_part(cognome)}"
            email, n = f"{base}@{rng.choice(DOMINI)}", 1
            while email in used_emails:
                n += 1
                email = f"{base}{n}@{rng.choice(DOMINI)}"
            used_emails.add(email)
        note = rng.choice(NOTE) if rng.random() < 0.35 else None
        yield nome, cognome, citta, telefono, email, note


def more(contact, rng):
    """What the contact has besides: a favourite, a birthday (not always known), a postal code.
    Drawn from a generator of its own, so the fields above stay as they always were."""
    citta = contact[2]
    preferito = 1 if rng.random() < 0.12 else 0
    compleanno = None
    if rng.random() < 0.85:
        giorno = datetime.date(1940, 1, 1) + datetime.timedelta(days=rng.randrange(0, 65 * 365))
        compleanno = giorno.isoformat()
    primo, ultimo = CAP[citta]
    cap = f"{rng.randint(primo, ultimo):05d}" if rng.random() < 0.9 else None
    return contact + (preferito, compleanno, cap)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "rubrica.sqlite")
    if os.path.exists(path):
        os.remove(path)
    rng = random.Random(1972)
    rng_more = random.Random(2024)
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    db.executemany(
        "INSERT INTO Contatti (Nome, Cognome, Città, Telefono, Email, Note, Preferito, Compleanno, CAP)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        (more(c, rng_more) for c in contacts(300, rng)),
    )
    db.commit()
    db.execute("VACUUM")
    db.close()
    print(f"{path}: 300 contacts")


if __name__ == "__main__":
    main()
