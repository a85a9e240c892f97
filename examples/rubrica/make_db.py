#!/usr/bin/env python3
"""Builds rubrica.sqlite, the address book of the example form: 300 contacts with Italian
names, cities, telephone numbers and addresses. The same seed gives the same records every
time; run it again to start from a clean database."""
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
    Note TEXT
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "rubrica.sqlite")
    if os.path.exists(path):
        os.remove(path)
    rng = random.Random(1972)
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    db.executemany(
        "INSERT INTO Contatti (Nome, Cognome, Città, Telefono, Email, Note) VALUES (?, ?, ?, ?, ?, ?)",
        contacts(300, rng),
    )
    db.commit()
    db.execute("VACUUM")
    db.close()
    print(f"{path}: 300 contacts")


if __name__ == "__main__":
    main()
