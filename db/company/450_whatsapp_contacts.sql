-- Company database: a debtor's contact may be marked for WhatsApp messages;
-- the WhatsApp message screen offers the marked contacts of a debtor.
ALTER TABLE DEBContacts ADD COLUMN IF NOT EXISTS WhatsAppTxans varchar(1);
