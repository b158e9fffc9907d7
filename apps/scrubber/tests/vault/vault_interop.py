#!/usr/bin/env python3
"""An independent vault writer and reader for the interop tests: the reference
Argon2 library and libsodium through ctypes, Python's own Base64 and JSON.

  vault_interop.py seal PASSPHRASE M_COST_KIB T_COST P_COST SALT_BYTES < plaintext > vault
  vault_interop.py open PASSPHRASE < vault > plaintext

`open` also checks that the vault text is exactly the written form (two-space
indentation, the nine keys in order, no final newline) and exits 3 when it is not."""
import base64
import ctypes
import json
import os
import sys

argon2 = ctypes.CDLL("libargon2.so.1")
sodium = ctypes.CDLL("libsodium.so.23")
assert sodium.sodium_init() >= 0

KEYS = ["format", "version", "kdf", "m_cost_kib", "t_cost", "p_cost", "salt_b64", "nonce_b64", "ciphertext_b64"]


def derive(passphrase: bytes, salt: bytes, m: int, t: int, p: int) -> bytes:
    out = ctypes.create_string_buffer(32)
    status = argon2.argon2id_hash_raw(ctypes.c_uint32(t), ctypes.c_uint32(m), ctypes.c_uint32(p), passphrase,
                                      ctypes.c_size_t(len(passphrase)), salt, ctypes.c_size_t(len(salt)), out,
                                      ctypes.c_size_t(32))
    if status != 0:
        sys.exit(f"argon2 failed: {status}")
    return out.raw


def written_form(vault: dict) -> str:
    return json.dumps({key: vault[key] for key in KEYS}, indent=2)


def seal(passphrase: bytes, m: int, t: int, p: int, salt_bytes: int) -> None:
    plaintext = sys.stdin.buffer.read()
    salt, nonce = os.urandom(salt_bytes), os.urandom(24)
    key = derive(passphrase, salt, m, t, p)
    sealed = ctypes.create_string_buffer(len(plaintext) + 16)
    sealed_len = ctypes.c_ulonglong(0)
    if sodium.crypto_aead_xchacha20poly1305_ietf_encrypt(sealed, ctypes.byref(sealed_len), plaintext,
                                                         ctypes.c_ulonglong(len(plaintext)), None,
                                                         ctypes.c_ulonglong(0), None, nonce, key) != 0:
        sys.exit("encryption failed")
    vault = {"format": "tolvar-vault", "version": 1, "kdf": "argon2id", "m_cost_kib": m, "t_cost": t, "p_cost": p,
             "salt_b64": base64.b64encode(salt).decode(), "nonce_b64": base64.b64encode(nonce).decode(),
             "ciphertext_b64": base64.b64encode(sealed.raw[:sealed_len.value]).decode()}
    sys.stdout.write(written_form(vault))


def open_vault(passphrase: bytes) -> None:
    text = sys.stdin.read()
    vault = json.loads(text)
    if text != written_form(vault):
        sys.exit(3)
    salt = base64.b64decode(vault["salt_b64"], validate=True)
    nonce = base64.b64decode(vault["nonce_b64"], validate=True)
    sealed = base64.b64decode(vault["ciphertext_b64"], validate=True)
    key = derive(passphrase, salt, vault["m_cost_kib"], vault["t_cost"], vault["p_cost"])
    plaintext = ctypes.create_string_buffer(max(len(sealed) - 16, 1))
    plaintext_len = ctypes.c_ulonglong(0)
    if sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(plaintext, ctypes.byref(plaintext_len), None, sealed,
                                                         ctypes.c_ulonglong(len(sealed)), None,
                                                         ctypes.c_ulonglong(0), nonce, key) != 0:
        sys.exit(2)
    sys.stdout.buffer.write(plaintext.raw[:plaintext_len.value])


if __name__ == "__main__":
    command, passphrase = sys.argv[1], sys.argv[2].encode()
    if command == "seal":
        seal(passphrase, *(int(value) for value in sys.argv[3:7]))
    else:
        open_vault(passphrase)
